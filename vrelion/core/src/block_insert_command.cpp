// -INSERT asks, one answer per line (file and block names may hold spaces):
//
//   Drawing to insert from:   a DXF file; a missing one is asked for again, one that does
//                             not read ends the command
//   Block name:               a block of that drawing; an unknown name lists its blocks and
//                             is asked for again
//   Insertion point:          x,y or x,y,z in the current drawing (vredGetPoint)
//
// Escape (or running out of input) at any prompt cancels with nothing changed.
#include "block_insert_command.h"

#include <string>

#include "database.h"
#include "drawing/dxf_reader.h"
#include "fs/attributes.h"
#include "fs/paths.h"
#include "host_state.h"
#include "vrelion/block_insert.h"
#include "vrelion/ed_functions.h"

namespace vrelion {
namespace {

std::u16string Unquoted(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u" \t");
    if (first == std::u16string_view::npos)
        return {};
    text = text.substr(first, text.find_last_not_of(u" \t") - first + 1);
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        text = text.substr(1, text.size() - 2);
    return std::u16string(text);
}

// The names a user can insert: no layout blocks, no anonymous or external ones.
std::u16string BlockList(const drawing::Drawing& d) {
    std::u16string list;
    for (const drawing::Block& block : d.blocks) {
        if (drawing::IsLayoutBlockName(block.name) ||
            (block.flags & (drawing::kBlockAnonymous | drawing::kBlockXref)))
            continue;
        list += (list.empty() ? u"" : u", ") + block.name;
    }
    return list.empty() ? u"none" : list;
}

struct SourceDrawing {
    std::u16string path;
    drawing::Drawing drawing;
};

// The file asked for and read; nothing when cancelled or when it does not read.
std::optional<SourceDrawing> AskForSource(CommandLine& line) {
    for (;;) {
        std::u16string typed;
        if (line.GetString(true, u"Drawing to insert from: ", &typed,
                           CommandLine::kMaxLineLength) != RTNORM)
            return std::nullopt;
        const std::u16string name = Unquoted(typed);
        if (name.empty()) {
            line.Print(u"Name a DXF drawing file.\n");
            continue;
        }
        const std::u16string full = FullWindowsPath(name);
        const DWORD attributes =
            full.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(full.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            line.Print(u"The file " + (full.empty() ? name : full) + u" does not exist.\n");
            continue;
        }
        const auto host_path = fs::WindowsPathToHost(full);
        drawing::ReadResult read = host_path ? drawing::ReadDxfFile(*host_path)
                                             : drawing::ReadResult{{}, drawing::DxfError{}};
        if (!read.Ok()) {
            line.Print(
                u"Cannot insert from " + full + u": it is not a readable DXF drawing (" +
                (read.error->message.empty() ? ErrorText(GetLastError()) : read.error->message) +
                u").\n");
            return std::nullopt;
        }
        return SourceDrawing{full, std::move(read.drawing)};
    }
}

}  // namespace

void InsertBlockCommand() {
    Host::State* host = CurrentState();
    if (!host)
        return;
    CommandLine& line = host->command_line;
    VrApDocument* document = host->documents.curDocument();
    if (!document) {
        line.Print(u"No drawing is open.\n");
        return;
    }
    const std::optional<SourceDrawing> source = AskForSource(line);
    if (!source)
        return;

    std::u16string block;
    for (;;) {
        std::u16string typed;
        if (line.GetString(true, u"Block name: ", &typed, CommandLine::kMaxLineLength) != RTNORM)
            return;
        block = Unquoted(typed);
        const drawing::Block* found = source->drawing.FindBlock(block);
        if (found && !drawing::IsLayoutBlockName(found->name))
            break;
        line.Print((block.empty() ? u"Name a block of " + source->path
                                  : source->path + u" has no block named " + block) +
                   u". Its blocks: " + BlockList(source->drawing) + u".\n");
    }

    BlockPlacement placement;
    if (vredGetPoint(nullptr, u"Insertion point: ", placement.point) != RTNORM)
        return;
    InsertBlockFromDrawing(document, source->drawing, source->path.c_str(), block.c_str(),
                           placement);
}

}  // namespace vrelion
