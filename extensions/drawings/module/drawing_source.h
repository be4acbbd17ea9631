// Where the listing, the preview and the commands get a drawing from: the host's open
// document of that path when there is one (its database, unsaved changes included), else the
// file, read once and kept while its size and last-write time stay the same.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/error.h"
#include "base/text.h"
#include "base/types.h"
#include "drawing/model.h"

namespace drawings {

// A drawing, or why there is none: a failing HRESULT and a text that names the file.
struct DrawingLookup {
    std::shared_ptr<const drawing::Drawing> drawing;
    HRESULT result = S_OK;
    std::u16string message;
    bool from_document = false;
    bool Ok() const { return drawing != nullptr; }
};

class DrawingSource {
public:
    // The drawing at a Windows path. A document's drawing is valid until the host changes or
    // closes it: use it within the call that asked for it.
    DrawingLookup Get(const std::u16string& windows_path);

    // How many times a file was read (tests and the benchmark see the cache work).
    int FileReads() const { return m_reads; }
    void Clear() { m_files.clear(); }

    // The one source of the module.
    static DrawingSource& Instance();

private:
    struct CachedFile {
        std::uint64_t size = 0;
        std::int64_t modified_ns = 0;
        std::uint64_t last_use = 0;
        std::shared_ptr<const drawing::Drawing> drawing;
    };

    DrawingLookup ReadFile(const std::u16string& windows_path);
    void Evict();

    std::map<std::u16string, CachedFile, base::NoCaseLess> m_files;
    std::uint64_t m_uses = 0;
    int m_reads = 0;
};

// The open document whose file is windows_path (or, for one never saved, whose title it is),
// as a drawing; null when none is open.
std::shared_ptr<const drawing::Drawing> OpenDocumentDrawing(const std::u16string& windows_path);

}  // namespace drawings
