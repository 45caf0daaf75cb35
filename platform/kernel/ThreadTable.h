// ThreadTable: the ids of the kernel's threads and started programs.
//
// Every thread made by spawn_thread() and every program made by load_image()
// has a record here from its creation on: suspended until Resume() runs its
// start action, running until Finish() stores its exit value, then finished.
// Finished records are kept (the newest kFinishedKept of them) so that a late
// wait_for_thread() still gets the exit value. Records are shared, so a
// waiter keeps its record alive while the table forgets it. The table lives
// as long as the process; every method is thread-safe.
#ifndef KERNEL_THREAD_TABLE_H
#define KERNEL_THREAD_TABLE_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include <OS.h>

namespace BPrivate {

class ThreadTable {
public:
	// Runs the thread or starts the program; B_OK or why it could not.
	typedef std::function<status_t(thread_id id)> StartAction;
	// Ends a running program; B_NOT_ALLOWED for a thread.
	typedef std::function<status_t()> KillAction;

	static	ThreadTable&		Default();

			// Reserves an id for a thread that has none yet (find_thread).
			thread_id			NewId();

			thread_id			Add(const char* name, int32 priority,
									StartAction start, KillAction kill);
			status_t			Resume(thread_id id);
			status_t			Wait(thread_id id, status_t* exitValue);
			status_t			Kill(thread_id id);
			status_t			Rename(thread_id id, const char* name);
			thread_id			FindByName(const char* name);

			// Called once the thread or program has ended.
			void				Finish(thread_id id, status_t exitValue);

private:
	enum State { kSuspended, kRunning, kFinished };

	struct Record {
		std::string		name;
		int32			priority;
		State			state = kSuspended;
		status_t		exitValue = B_OK;
		StartAction		start;
		KillAction		kill;
		std::condition_variable finished;
	};

	static	const size_t		kFinishedKept = 4096;

			std::shared_ptr<Record> _Find(thread_id id);
			void				_MarkFinished(thread_id id, Record& record,
									status_t exitValue);

			std::mutex			fLock;
			std::map<thread_id, std::shared_ptr<Record>> fRecords;
			std::deque<thread_id> fFinishedOrder;
			thread_id			fNextId = 1;
};

} // namespace BPrivate

#endif // KERNEL_THREAD_TABLE_H
