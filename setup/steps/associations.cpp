/*
 * Turns each file type association into three CREATEKEY and three SETKEYVALUE statements under
 * HKEY_CLASSES_ROOT: the extension pointing at a type name, the type's open command, and its icon.
 */
#include "setup/steps/associations.h"

#include "setup/base/text.h"

#include <array>
#include <string_view>

namespace qvl {

namespace {

// A substring test on the uppercased text, so an extension that merely contains one of these, such
// as ".exec", is skipped too.
bool IsReservedType(std::string_view extension) {
    const std::string upper = text::Upper(extension);
    for (std::string_view reserved : {"EXE", "DLL", "COM", "CHM"})
        if (text::Contains(upper, reserved)) return true;
    return false;
}

SetKeyValueItem DefaultValue(const std::string& key, const std::string& data) {
    SetKeyValueItem item;
    item.key = key;
    item.data = data;
    item.statement = key + "<VALUE><TO>" + data;
    return item;
}

struct KeyAndData {
    std::string key, data;
};

template <typename List> bool Fits(const List& list, std::size_t more) {
    return static_cast<std::size_t>(list.Count()) + more <= List::kCapacity;
}

} // namespace

bool AddAssociationStatements(ItemLists& items) {
    bool allFitted = true;
    for (const AssociationItem& association : items.associations) {
        if (IsReservedType(association.extension)) continue;
        const std::string& ext = association.extension;
        // The part after the first dot plus "file": ".txt" gives "txtfile"; an extension without a
        // dot is used whole, since npos + 1 wraps to 0.
        const std::string progId = ext.substr(ext.find('.') + 1) + "file";
        // "%1" stands for the opened file; it is appended only when the program text does not
        // already contain it.
        const std::string command = text::Contains(association.program, "%1")
                                        ? association.program
                                        : association.program + " %1";
        const std::array<KeyAndData, 3> statements = {{
            {"HKEY_CLASSES_ROOT\\" + ext, progId},
            {"HKEY_CLASSES_ROOT\\" + progId + "\\shell\\open\\command", command},
            {"HKEY_CLASSES_ROOT\\" + progId + "\\DefaultIcon", association.iconFile},
        }};
        if (!Fits(items.createKeys, statements.size()) ||
            !Fits(items.setKeyValues, statements.size())) {
            allFitted = false;
            continue;
        }
        // The appends cannot fail after the capacity check above, so their results are discarded.
        for (const KeyAndData& statement : statements) {
            (void)items.createKeys.Append(statement.key);
            (void)items.setKeyValues.Append(DefaultValue(statement.key, statement.data));
        }
    }
    return allFitted;
}

} // namespace qvl
