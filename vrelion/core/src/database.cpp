/*
 * Keeps a document's drawing in memory, changes it, takes changes back and writes it to disk.
 * Changes go through Database::modify, which copies the whole drawing first, so a failed change
 * can be dropped and a recorded one undone by putting the copy back. UndoController holds those
 * copies and writes straight into the database's drawing. Reactors of the database hear of
 * changes, undo and destruction, while those of the editor hear of saving.
 */
#include "database.h"

#include "base/error.h"
#include "base/text.h"
#include "drawing/dxf_writer.h"
#include "fs/paths.h"

namespace vrelion {

std::u16string FullWindowsPath(std::u16string_view path) {
    const std::u16string text(path);
    std::u16string full(MAX_PATH, u'\0');
    // GetFullPathNameW returns the length without the terminator when the text fits, but the size
    // with the terminator when it does not. A result of 300 characters first answers 301; the
    // buffer grows to 301, and the next call answers 300, which is less than 301 and ends the
    // loop.
    for (;;) {
        const DWORD length =
            GetFullPathNameW(text.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0)
            return {};
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, u'\0');
    }
}

std::u16string ErrorText(DWORD error) {
    std::u16string text = base::SystemMessageText(error);
    // Callers put the text inside a sentence and add their own full stop, so the one from the
    // system has to go along with the line end.
    while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r' || text.back() == u'.'))
        text.pop_back();
    // An error without system text still yields something to print, such as "error 1234".
    if (text.empty())
        text = u"error " + std::u16string(base::Utf8ToUtf16(std::to_string(error)));
    return text;
}

drawing::Drawing NewDrawing() {
    drawing::Drawing d;
    // The version is stored twice, as a value and as header text. Both must name the same version.
    d.header.version = drawing::DxfVersion::R2018;
    d.header.acadver = std::u16string(drawing::AcadVer(drawing::DxfVersion::R2018));
    d.layers = {{u"0", {7, {}}}};
    d.linetypes = {
        {u"ByBlock", u"", 0, {}}, {u"ByLayer", u"", 0, {}}, {u"Continuous", u"Solid line", 0, {}}};
    d.text_styles = {{u"Standard", u"txt", u"", 0, 1, 0, 0}};
    d.dim_styles = {{u"Standard"}};
    d.EnsureModelSpace();
    return d;
}

bool UndoController::undo() {
    if (m_steps.empty())
        return false;
    // The step leaves the list before any reactor runs, so a reactor that changes the drawing or
    // the steps cannot disturb it. The drawing being replaced is not kept, so there is no redo.
    Step step = std::move(m_steps.back());
    m_steps.pop_back();
    m_database.m_drawing = std::move(step.before);
    m_database.m_reactors.Notify(
        [&](VrDbDatabaseReactor* r) { r->databaseUndone(&m_database, step.description.c_str()); });
    return true;
}

// Keeps at most kMaxSteps copies: recording step 101 drops the oldest one.
void UndoController::Record(std::u16string description, drawing::Drawing before) {
    if (m_steps.size() == kMaxSteps)
        m_steps.erase(m_steps.begin());
    m_steps.push_back(Step{std::move(description), std::move(before)});
}

Database::Database(Editor& editor, CommandLine& line, drawing::Drawing drawing,
                   std::u16string file_name)
    : m_editor(editor),
      m_line(line),
      m_drawing(std::move(drawing)),
      m_file_name(std::move(file_name)) {}

// Sent from the destructor's body, while the drawing and the other members still exist, so a
// reactor can still read them.
Database::~Database() {
    m_reactors.Notify([this](VrDbDatabaseReactor* r) { r->goodbye(this); });
}

Vr::ErrorStatus Database::modify(const WCHAR* description,
                                 const std::function<void(drawing::Drawing&)>& change) {
    if (!change)
        return Vr::eInvalidInput;
    // The full copy serves two ends: it restores the drawing if the change throws, and otherwise
    // becomes the undo step.
    drawing::Drawing before = m_drawing;
    try {
        change(m_drawing);
    } catch (...) {
        // A change that throws is taken back whole: no half-made change stays.
        m_drawing = std::move(before);
        return Vr::eInvalidInput;
    }
    const std::u16string text = description ? description : u"";
    // An unrecorded change makes the older steps unusable. Each holds a whole drawing, so undoing
    // one would silently take back the unrecorded change as well; they are dropped instead.
    if (m_undo.undoRecording())
        m_undo.Record(text, std::move(before));
    else
        m_undo.Forget();
    m_reactors.Notify([&](VrDbDatabaseReactor* r) { r->databaseModified(this, text.c_str()); });
    return Vr::eOk;
}

Vr::ErrorStatus Database::saveAs(const WCHAR* fileName) {
    if (!fileName || !*fileName)
        return Vr::eInvalidInput;
    const std::u16string full = FullWindowsPath(fileName);
    if (full.empty())
        return Vr::eInvalidInput;
    // From here on the editor's reactors hear either saveComplete or abortSave. The refusals above
    // return before beginSave and print nothing.
    m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->beginSave(this, full.c_str()); });
    auto fail = [&](std::u16string_view reason) {
        m_line.Print(u"Cannot save " + full + u": " + std::u16string(reason) + u".\n");
        m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->abortSave(this); });
        return Vr::eFileAccessErr;
    };
    const auto host_path = fs::WindowsPathToHost(full, fs::PathLookup::kParentExisting);
    if (!host_path)
        return fail(ErrorText(GetLastError()));
    // Only two versions are written: R2000 for drawings of that version or older, and R2018 for
    // everything newer.
    const drawing::DxfVersion version = m_drawing.header.version <= drawing::DxfVersion::R2000
                                            ? drawing::DxfVersion::R2000
                                            : drawing::DxfVersion::R2018;
    std::u16string error;
    if (!drawing::WriteDxfFile(m_drawing, version, *host_path, &error))
        return fail(error);
    // Set only after the file is written, so a failed save leaves the document with its former
    // name and title.
    m_file_name = full;
    m_editor.Reactors().Notify([&](VrEditorReactor* r) { r->saveComplete(this, full.c_str()); });
    return Vr::eOk;
}

}  // namespace vrelion
