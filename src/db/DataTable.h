#pragma once
// The result of a query: column names in result order and the rows in statement order.
#include "db/DataRow.h"
#include "db/DbValue.h"

#include <memory>
#include <string>
#include <vector>

class DataTable {
public:
    std::vector<std::string> Columns;
    std::vector<DataRow> Rows;

    DataTable() = default;
    /// `source` names the file and statement, carried into every row for failure messages.
    explicit DataTable(std::string source)
        : source_(std::make_shared<const std::string>(std::move(source))) {}

    /// Appends a row of one value per column in `Columns` order; throws std::out_of_range otherwise.
    void AddRow(std::vector<DbValue> values);
    /// Row i; throws std::out_of_range past the end.
    const DataRow& operator[](size_t i) const { return Rows.at(i); }

    const std::string& Source() const;

private:
    std::shared_ptr<const std::string> source_;
};
