/*
 * Pairs the values of a row with Columns by position, after checking that the counts match; all
 * rows share one source string for their failure messages.
 */
#include "db/DataTable.h"

#include <stdexcept>

void DataTable::AddRow(std::vector<DbValue> values) {
    if (values.size() != Columns.size()) {
        throw std::out_of_range("The number of values in the row must match the number of column");
    }
    DataRow row(source_);
    for (size_t i = 0; i < values.size(); ++i) {
        row.Set(Columns[i], std::move(values[i]));
    }
    Rows.push_back(std::move(row));
}

const std::string& DataTable::Source() const {
    static const std::string none;
    return source_ ? *source_ : none;
}
