#pragma once
// One result row: column name to value. A name the row lacks reads as null.
#include "db/DbValue.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class DataRow {
public:
    DataRow() = default;
    /// `source` names the file and statement the row came from, for failure messages.
    explicit DataRow(std::shared_ptr<const std::string> source) : source_(std::move(source)) {}

    /// The value, or null when the row has no such column.
    const DbValue& operator[](const std::string& column) const;
    /// Sets a column, adding it when absent; a repeated name keeps the later value.
    void Set(const std::string& column, DbValue value);
    bool Has(const std::string& column) const;

    /// The integer value; anything else throws DataConversionException (logged with the source).
    int GetInt(const std::string& column) const;
    /// The text value; null reads as "" (texts are stored so); anything else throws.
    std::string GetString(const std::string& column) const;

    size_t Size() const { return values_.size(); }

private:
    [[noreturn]] void ConversionFailure(const std::string& column, const char* expected) const;

    std::shared_ptr<const std::string> source_;
    std::vector<std::pair<std::string, DbValue>> values_; // few columns: a linear search is fastest
};
