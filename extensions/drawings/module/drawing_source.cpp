/*
 * Resolves a Windows path to a drawing, trying the host's open documents first and the disk
 * second. Drawings read from disk are cached by path, regardless of case, and an entry serves only
 * while the file's size and modification time still match. Failures travel back in the lookup as
 * an HRESULT with a sentence for the user; they are not cached, so the next request tries the file
 * again.
 */
#include "drawing_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "base/error.h"
#include "drawing/dxf_reader.h"
#include "fs/paths.h"
#include "vrelion/ap_document.h"
#include "vrelion/db_database.h"

namespace drawings {
namespace {

// Enough for a session's worth of browsing without holding every drawing ever shown.
constexpr std::size_t kMaxCachedFiles = 16;

// DWG files begin with their release ("AC1015", "AC1032"...) where a DXF file has a group code.
bool LooksLikeDwg(const std::string& host_path) {
    std::FILE* file = std::fopen(host_path.c_str(), "rb");
    // A file that cannot be opened counts as not DWG, which leaves the error to the DXF reader.
    if (!file)
        return false;
    char magic[6] = {};
    const std::size_t read = std::fread(magic, 1, sizeof magic, file);
    std::fclose(file);
    // All six bytes must be there, but only the first four are compared: "AC1015" passes on A, C,
    // 1 and 0, while a DXF file starting with a group code fails at the first byte.
    return read == sizeof magic && magic[0] == 'A' && magic[1] == 'C' && magic[2] >= '0' &&
           magic[2] <= '9' && magic[3] >= '0' && magic[3] <= '9';
}

DrawingLookup Failure(HRESULT result, std::u16string message) {
    DrawingLookup lookup;
    lookup.result = result;
    lookup.message = std::move(message);
    return lookup;
}

}  // namespace

std::shared_ptr<const drawing::Drawing> OpenDocumentDrawing(const std::u16string& windows_path) {
    VrApDocManager* documents = vrDocManagerPtr();
    if (!documents)
        return nullptr;
    std::unique_ptr<VrApDocumentIterator> it(documents->newVrApDocumentIterator());
    for (; it && !it->done(); it->step()) {
        VrApDocument* document = it->document();
        VrDbDatabase* database = document ? document->database() : nullptr;
        const WCHAR* name = database ? database->fileName() : nullptr;
        // A drawing never saved has no file: the palette names it by its title.
        const bool untitled = !name || !*name;
        const WCHAR* shown = untitled ? document->docTitle() : name;
        if (database && shown && *shown && base::EqualsNoCase(shown, windows_path))
            // The document owns its drawing: the pointer owns nothing.
            return std::shared_ptr<const drawing::Drawing>(std::shared_ptr<void>(),
                                                           &database->drawing());
    }
    return nullptr;
}

DrawingSource& DrawingSource::Instance() {
    static DrawingSource source;
    return source;
}

DrawingLookup DrawingSource::Get(const std::u16string& windows_path) {
    // An open document wins before the disk is looked at, so it is found even when its file is
    // missing or is a DWG.
    if (std::shared_ptr<const drawing::Drawing> open = OpenDocumentDrawing(windows_path)) {
        DrawingLookup lookup;
        lookup.drawing = std::move(open);
        lookup.from_document = true;
        return lookup;
    }
    return ReadFile(windows_path);
}

DrawingLookup DrawingSource::ReadFile(const std::u16string& windows_path) {
    const std::optional<std::string> host_path = fs::WindowsPathToHost(windows_path);
    struct stat st {};
    // An unmappable path, a missing file and a directory all end here, and a drawing cached
    // earlier under that path is dropped.
    if (!host_path || ::stat(host_path->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        m_files.erase(windows_path);
        return Failure(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND),
                       u"The drawing " + windows_path + u" cannot be found.");
    }
    // Seconds and nanoseconds become one number to compare: 2 s and 5 ns give 2000000005.
    const std::int64_t modified_ns =
        static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    auto cached = m_files.find(windows_path);
    if (cached != m_files.end() && cached->second.size == size &&
        cached->second.modified_ns == modified_ns) {
        cached->second.last_use = ++m_uses;
        DrawingLookup lookup;
        lookup.drawing = cached->second.drawing;
        return lookup;
    }
    // The stale entry goes before the checks below, so a failed read leaves no outdated drawing in
    // the cache.
    if (cached != m_files.end())
        m_files.erase(cached);

    // Tested ahead of the DWG check, which cannot tell an unreadable file from one that is not
    // DWG.
    if (::access(host_path->c_str(), R_OK) != 0)
        return Failure(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED),
                       u"The drawing " + windows_path + u" cannot be opened: access is denied.");
    if (LooksLikeDwg(*host_path))
        return Failure(
            HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED),
            u"The drawing " + windows_path + u" is a DWG file; only DXF drawings can be read.");
    // Counts attempts: a read that fails to parse is included, a cache hit is not.
    ++m_reads;
    drawing::ReadResult read = drawing::ReadDxfFile(*host_path);
    if (!read.Ok()) {
        std::u16string why = read.error->message;
        if (why.empty())
            why = u"it is not a readable DXF file";
        return Failure(HRESULT_FROM_WIN32(ERROR_INVALID_DATA),
                       u"The drawing " + windows_path + u" cannot be read (" + why + u").");
    }
    // Room is made before the insertion: with 16 entries one leaves, and the new one makes 16
    // again.
    Evict();
    CachedFile& entry = m_files[windows_path];
    entry.size = size;
    entry.modified_ns = modified_ns;
    entry.last_use = ++m_uses;
    entry.drawing = std::make_shared<const drawing::Drawing>(std::move(read.drawing));
    DrawingLookup lookup;
    lookup.drawing = entry.drawing;
    return lookup;
}

// The entry with the smallest last_use goes first, as m_uses grows with each hit or stored read. A
// caller still holding the evicted drawing keeps it alive through its shared pointer.
void DrawingSource::Evict() {
    while (m_files.size() >= kMaxCachedFiles) {
        auto oldest = m_files.begin();
        for (auto it = m_files.begin(); it != m_files.end(); ++it)
            if (it->second.last_use < oldest->second.last_use)
                oldest = it;
        m_files.erase(oldest);
    }
}

}  // namespace drawings
