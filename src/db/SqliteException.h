#pragma once
// Failure of the database access layer, with one of its fixed messages or SQLite's own.
#include <stdexcept>
#include <string>

class SqliteException : public std::runtime_error {
public:
    /// `code` is SQLite's extended result code when SQLite reported the failure, else 0.
    explicit SqliteException(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

/// A column read as a type it does not hold (a text where an integer is expected).
class DataConversionException : public std::runtime_error {
public:
    explicit DataConversionException(const std::string& message) : std::runtime_error(message) {}
};
