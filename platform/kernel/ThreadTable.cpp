#include "ThreadTable.h"

#include <string.h>


namespace BPrivate {


ThreadTable&
ThreadTable::Default()
{
	static ThreadTable* table = new ThreadTable;
		// never destroyed: threads may still finish while the process exits
	return *table;
}


thread_id
ThreadTable::NewId()
{
	std::lock_guard<std::mutex> guard(fLock);
	return fNextId++;
}


thread_id
ThreadTable::Add(const char* name, int32 priority, StartAction start,
	KillAction kill)
{
	auto record = std::make_shared<Record>();
	record->name = name != NULL ? std::string(name, strnlen(name,
		B_OS_NAME_LENGTH - 1)) : std::string();
	record->priority = priority;
	record->start = std::move(start);
	record->kill = std::move(kill);

	std::lock_guard<std::mutex> guard(fLock);
	thread_id id = fNextId++;
	fRecords[id] = record;
	return id;
}


status_t
ThreadTable::Resume(thread_id id)
{
	StartAction start;
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fRecords.find(id);
		if (found == fRecords.end())
			return B_BAD_THREAD_ID;
		Record& record = *found->second;
		if (record.state != kSuspended)
			return B_BAD_THREAD_STATE;
		record.state = kRunning;
		start = std::move(record.start);
		record.start = nullptr;
	}
	status_t status = start ? start(id) : B_ERROR;
	if (status != B_OK)
		Finish(id, status);
	return status;
}


status_t
ThreadTable::Wait(thread_id id, status_t* exitValue)
{
	std::shared_ptr<Record> record = _Find(id);
	if (!record)
		return B_BAD_THREAD_ID;

	// A suspended thread is started first, as waiting could not end otherwise.
	Resume(id);

	std::unique_lock<std::mutex> guard(fLock);
	record->finished.wait(guard, [&] { return record->state == kFinished; });
	if (exitValue != NULL)
		*exitValue = record->exitValue;
	return B_OK;
}


status_t
ThreadTable::Kill(thread_id id)
{
	KillAction kill;
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fRecords.find(id);
		if (found == fRecords.end() || found->second->state == kFinished)
			return B_BAD_THREAD_ID;
		Record& record = *found->second;
		if (record.state == kSuspended) {
			_MarkFinished(id, record, B_INTERRUPTED);
			return B_OK;
		}
		kill = record.kill;
	}
	return kill ? kill() : B_NOT_ALLOWED;
}


status_t
ThreadTable::Rename(thread_id id, const char* name)
{
	if (name == NULL)
		return B_BAD_VALUE;
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fRecords.find(id);
	if (found == fRecords.end())
		return B_BAD_THREAD_ID;
	found->second->name.assign(name, strnlen(name, B_OS_NAME_LENGTH - 1));
	return B_OK;
}


thread_id
ThreadTable::FindByName(const char* name)
{
	std::lock_guard<std::mutex> guard(fLock);
	for (const auto& [id, record] : fRecords) {
		if (record->state != kFinished && record->name == name)
			return id;
	}
	return B_NAME_NOT_FOUND;
}


void
ThreadTable::Finish(thread_id id, status_t exitValue)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fRecords.find(id);
	if (found != fRecords.end() && found->second->state != kFinished)
		_MarkFinished(id, *found->second, exitValue);
}


std::shared_ptr<ThreadTable::Record>
ThreadTable::_Find(thread_id id)
{
	std::lock_guard<std::mutex> guard(fLock);
	auto found = fRecords.find(id);
	return found != fRecords.end() ? found->second : nullptr;
}


// Called with fLock held.
void
ThreadTable::_MarkFinished(thread_id id, Record& record, status_t exitValue)
{
	record.state = kFinished;
	record.exitValue = exitValue;
	record.start = nullptr;
	record.kill = nullptr;
	record.finished.notify_all();

	fFinishedOrder.push_back(id);
	while (fFinishedOrder.size() > kFinishedKept) {
		fRecords.erase(fFinishedOrder.front());
		fFinishedOrder.pop_front();
	}
}


} // namespace BPrivate
