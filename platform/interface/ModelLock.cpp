#include "ModelLock.h"

#include <atomic>
#include <mutex>


namespace BPrivate {


static std::atomic<int32> sNextToken{1};


// Made on first use, so that windows made by static initializers find it.
static std::recursive_mutex&
ModelMutex()
{
	static std::recursive_mutex sMutex;
	return sMutex;
}


void
ModelLock::Lock()
{
	ModelMutex().lock();
}


void
ModelLock::Unlock()
{
	ModelMutex().unlock();
}


int32
ModelLock::NewToken()
{
	return sNextToken.fetch_add(1, std::memory_order_relaxed);
}


}	// namespace BPrivate
