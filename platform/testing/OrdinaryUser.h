// Running a check without the superuser's privileges.
//
// Tests run as root on some machines, and root may open any file: a file the
// user may not read or write can only be tried by an ordinary user.
#ifndef TESTING_ORDINARY_USER_H
#define TESTING_ORDINARY_USER_H

#include <functional>

#include "TestHome.h"

namespace testing_support {

// Runs check in this process when it is not root's, else in a child that has
// become the user "nobody"; true when check returned true. The child's
// effects on memory are lost: check must say what it saw in its result.
bool AsOrdinaryUser(const std::function<bool()>& check);

// Opens the test's home folders (not the files in them) to other users, so
// that an ordinary user can reach the files a check needs.
void OpenToOrdinaryUser(const TestHome& home);

} // namespace testing_support

#endif // TESTING_ORDINARY_USER_H
