#pragma once
// Hands web pages and mail links to the desktop's URL opener.
#include <string>
#include <vector>

namespace vz {

/// Opens an http, https or mailto URL with the system's opener; other schemes are refused.
/// In headless mode the URL is only recorded. Returns false when refused or when opening failed.
bool OpenUrl(const std::string& url);

/// The URLs accepted in headless mode, oldest first.
const std::vector<std::string>& OpenedUrls();
void ClearOpenedUrls();

} // namespace vz
