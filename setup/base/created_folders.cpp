/*
 * Sorted insertion into the created-folder list.
 */
#include "setup/base/created_folders.h"

#include "setup/base/text.h"

#include <algorithm>

namespace qvl {

void CreatedFolderList::Insert(const std::string& folder) {
    // upper_bound puts a new folder after any entry equal to it ignoring case, so duplicates are
    // kept, in the order they were inserted.
    auto place = std::upper_bound(folders_.begin(), folders_.end(), folder,
                                  [](const std::string& a, const std::string& b) {
                                      return text::CompareIgnoringCase(a, b) < 0;
                                  });
    folders_.insert(place, folder);
}

} // namespace qvl
