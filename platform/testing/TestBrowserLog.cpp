/*
 * Writes and parses length-prefixed launch records. The parser stops at the first record that is
 * malformed or incomplete and returns those before it, so a log can be read while it is still
 * being written.
 */
#include "TestBrowserLog.h"

#include <cstdlib>

namespace testing_support {

namespace {

const char kRecordStart[] = "launch ";


// Reads a decimal number ending in a newline at position; false when there
// is none.
bool
ReadNumberLine(const std::string& log, size_t& position, size_t& number)
{
	size_t end = log.find('\n', position);
	if (end == std::string::npos || end == position)
		return false;
	number = 0;
	for (size_t i = position; i < end; i++) {
		if (log[i] < '0' || log[i] > '9')
			return false;
		number = number * 10 + (log[i] - '0');
		// No count or length in a valid log can exceed the log's own size. Stopping here also
		// keeps the next multiplication from overflowing.
		if (number > log.size())
			return false;
	}
	position = end + 1;
	return true;
}

} // namespace


std::string
FormatBrowserRecord(const std::vector<std::string>& arguments)
{
	// The single argument "a b" becomes "launch 1\n3\na b\n".
	std::string record = kRecordStart + std::to_string(arguments.size()) + "\n";
	for (const std::string& argument : arguments)
		record += std::to_string(argument.size()) + "\n" + argument + "\n";
	return record;
}


std::vector<std::vector<std::string>>
ParseBrowserRecords(const std::string& log)
{
	std::vector<std::vector<std::string>> records;
	size_t position = 0;
	const size_t startLength = sizeof(kRecordStart) - 1;
	// position never passes log.size(), where compare would throw. At the end it compares an empty
	// rest, which ends the loop.
	while (log.compare(position, startLength, kRecordStart) == 0) {
		position += startLength;
		size_t count;
		if (!ReadNumberLine(log, position, count))
			break;
		std::vector<std::string> arguments;
		for (size_t i = 0; i < count; i++) {
			size_t length;
			// The closing newline must be present too, or the argument may be cut short; the
			// unfinished record is then dropped.
			if (!ReadNumberLine(log, position, length)
				|| position + length >= log.size()
				|| log[position + length] != '\n')
				return records;
			arguments.push_back(log.substr(position, length));
			position += length + 1;
		}
		records.push_back(arguments);
	}
	return records;
}

} // namespace testing_support
