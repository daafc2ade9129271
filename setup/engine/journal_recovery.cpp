/*
 * Links the journal file to the run. RecoverUnfinishedRun reads a journal left by an earlier run
 * and undoes its entries through UndoEntries, and StartJournalFile attaches a new JournalFile at
 * the same path. Both build that path from the temp folder and the product name, and both do
 * nothing without a temp folder.
 */
#include "setup/engine/journal_recovery.h"

#include "setup/base/file_helpers.h"
#include "setup/engine/install_context.h"
#include "setup/engine/install_log.h"
#include "setup/engine/journal_file.h"
#include "setup/engine/rollback.h"
#include "setup/platform/file_system.h"

#include <memory>

namespace qvl {

namespace {

std::string JournalPath(const InstallContext& context) {
    return JournalPathFor(context.run.tempFolder, context.settings.name);
}

} // namespace

void RecoverUnfinishedRun(InstallContext& context) {
    if (context.run.tempFolder.empty()) return;
    FileSystem& files = context.services.files;
    const std::string path = JournalPath(context);
    if (!PathExists(files, path)) return;
    ReadJournal journal = ReadJournalFile(files, path);
    // Attributes are reset first so that a read-only file does not stop the deletes below.
    files.SetAttributes(path, fileattr::kNormal);
    if (journal.finished) {
        files.Delete(path); // that run ended properly and only failed to delete it
        return;
    }
    InstallLog& log = context.log;
    log.LogStep(" - BEGIN Rolling back an unfinished earlier run of this setup, as its journal " +
                path + " records");
    if (journal.error)
        log.LogStep(" - The journal could not be read (error " + std::to_string(journal.error) +
                    ") - nothing rolled back");
    if (journal.unreadableLines)
        log.LogStep(" - " + std::to_string(journal.unreadableLines) +
                    " line(s) of the journal could not be read and were passed over");
    // A journal that could not be read has no entries, so nothing is undone but the file is still
    // deleted. The count logged as undone is the total less the size of what UndoEntries returns.
    const size_t notUndone = UndoEntries(context, journal.entries).size();
    files.Delete(path);
    log.LogStep(" - END Rolling back an unfinished earlier run of this setup (" +
                std::to_string(journal.entries.size() - notUndone) + " of " +
                std::to_string(journal.entries.size()) + " changes undone)");
    log.WriteLine("");
    log.Flush();
}

void StartJournalFile(InstallContext& context) {
    if (context.run.tempFolder.empty()) return;
    context.journal.RecordTo(std::make_unique<JournalFile>(
        context.services.files, context.services.outputs, JournalPath(context)));
}

} // namespace qvl
