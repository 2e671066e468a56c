#pragma once

#include "Image.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace artgen {

/// Collects small copies of every picture and lays them out on labelled pages.
class ContactSheet {
public:
    /// Thread-safe; `order` keeps the pages in catalogue order whatever thread finishes first.
    void Add(size_t order, const std::string& path, const Image& image);
    /// Writes page-01.png, page-02.png, ...; returns the errors.
    std::vector<std::string> Write(const std::string& folder) const;

private:
    struct Entry {
        std::string path;
        int width = 0, height = 0;
        Image thumb;
        bool large = false;
    };
    mutable std::mutex lock_;
    std::map<size_t, Entry> entries_;
};

} // namespace artgen
