// The database of a document: the drawing, its reactors, undo recording and saving.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor.h"
#include "reactor_list.h"
#include "vrelion/core/command_line.h"
#include "vrelion/db_database.h"

namespace vrelion {

class Database;

class UndoController : public VrDbUndoController {
public:
    static constexpr std::size_t kMaxSteps = 100;

    explicit UndoController(Database& database) : m_database(database) {}
    void disableUndoRecording(bool disable) override { m_recording = !disable; }
    bool undoRecording() const override { return m_recording; }
    int undoStepCount() const override { return static_cast<int>(m_steps.size()); }
    bool undo() override;

    void Record(std::u16string description, drawing::Drawing before);
    void Forget() { m_steps.clear(); }

private:
    struct Step {
        std::u16string description;
        drawing::Drawing before;
    };
    Database& m_database;
    bool m_recording = true;
    std::vector<Step> m_steps;
};

class Database : public VrDbDatabase {
public:
    Database(Editor& editor, CommandLine& line, drawing::Drawing drawing, std::u16string file_name);
    ~Database() override;

    const drawing::Drawing& drawing() const override { return m_drawing; }
    Vr::ErrorStatus modify(const WCHAR* description,
                           const std::function<void(drawing::Drawing&)>& change) override;
    const WCHAR* fileName() const override { return m_file_name.c_str(); }
    Vr::ErrorStatus saveAs(const WCHAR* fileName) override;
    VrDbUndoController* undoController() override { return &m_undo; }
    void addReactor(VrDbDatabaseReactor* reactor) override { m_reactors.Add(reactor); }
    void removeReactor(VrDbDatabaseReactor* reactor) override { m_reactors.Remove(reactor); }

    ReactorList<VrDbDatabaseReactor>& Reactors() { return m_reactors; }

private:
    friend class UndoController;

    Editor& m_editor;
    CommandLine& m_line;
    drawing::Drawing m_drawing;
    std::u16string m_file_name;
    UndoController m_undo{*this};
    ReactorList<VrDbDatabaseReactor> m_reactors;
};

// The drawing of a new document: layer 0, the standard line types and styles, model space.
drawing::Drawing NewDrawing();

// The full form of a Windows path (GetFullPathNameW); empty when it cannot be made.
std::u16string FullWindowsPath(std::u16string_view path);
// The system's text for a Win32 error, without its line end.
std::u16string ErrorText(DWORD error);

}  // namespace vrelion
