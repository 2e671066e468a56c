#pragma once
// Failure of the database access layer, with one of its fixed messages or SQLite's own.
#include <stdexcept>
#include <string>

class SqliteException : public std::runtime_error {
public:
    explicit SqliteException(const std::string& message) : std::runtime_error(message) {}
};

/// A column read as a type it does not hold (a text where an integer is expected).
class DataConversionException : public std::runtime_error {
public:
    explicit DataConversionException(const std::string& message) : std::runtime_error(message) {}
};
