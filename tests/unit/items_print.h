/*
 * Gives gtest a PrintTo overload for each item record, found by argument-dependent lookup because
 * they sit in namespace qvl beside the records. With these, a failed EXPECT_EQ shows every field
 * by name on one line inside braces, not raw bytes.
 */
#pragma once
// Readable gtest output for the item records.

#include <ostream>

#include "setup/definition/item_lists.h"

namespace qvl {

inline void PrintTo(const InstallItem& i, std::ostream* os) {
    *os << "{source=" << i.source << " target=" << i.target << " errorMode=" << i.errorMode
        << " overwriteMode=" << i.overwriteMode << "}";
}
inline void PrintTo(const UpgradeFileItem& i, std::ostream* os) {
    *os << "{old=" << i.oldPath << " new=" << i.newPath << "}";
}
inline void PrintTo(const LinkItem& i, std::ostream* os) {
    *os << "{target=" << i.target << " location=" << i.location << " name=" << i.name
        << " arguments=" << i.arguments << " iconFile=" << i.iconFile
        << " iconIndex=" << i.iconIndex << " showCommand=" << i.showCommand << "}";
}
inline void PrintTo(const DeleteValueItem& i, std::ostream* os) {
    *os << "{key=" << i.key << " value=" << i.valueName << "}";
}
// The condition is optional, and a missing one prints as (none), so a missing condition reads
// differently from an empty one.
inline void PrintTo(const SetKeyValueItem& i, std::ostream* os) {
    *os << "{key=" << i.key << " value=" << i.valueName << " data=" << i.data << " type=" << i.type
        << " condition=" << (i.condition ? *i.condition : "(none)") << " using=" << i.usingFile
        << " line=" << i.lineNumber << " statement=" << i.statement << "}";
}
inline void PrintTo(const RunProgramItem& i, std::ostream* os) {
    *os << "{command=" << i.command << " wait=" << i.wait << "}";
}
inline void PrintTo(const AssociationItem& i, std::ostream* os) {
    *os << "{extension=" << i.extension << " program=" << i.program << " icon=" << i.iconFile
        << "}";
}

} // namespace qvl
