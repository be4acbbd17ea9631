// Shared by the block insertion tests: a running host with a new document, the sample
// drawings of the build, and a database reactor that records what the drawing view hears.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/model.h"
#include "test_support.h"
#include "vrelion/block_insert.h"

namespace vrelion::testing {

inline std::u16string SamplePath(const std::string& name) {
    return WindowsPathOf(std::filesystem::path(VRELION_PROGRAM_DIR) / "Sample" / "Contora" /
                         (name + ".dxf"));
}

// What the database told its reactors: "modified <description>", "undone <description>".
class RecordingDatabaseReactor : public VrDbDatabaseReactor {
public:
    std::vector<std::string> events;
    void databaseModified(const VrDbDatabase*, const WCHAR* description) override {
        events.push_back("modified " + U8(description));
    }
    void databaseUndone(const VrDbDatabase*, const WCHAR* description) override {
        events.push_back("undone " + U8(description));
    }
};

class BlockInsertTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        StartHost();
        Line().SetLineSource(&m_answers);
        m_document = vrDocManagerPtr()->newDocument();
        ASSERT_NE(m_document, nullptr);
        Database()->addReactor(&m_reactor);
        NewOutput();
    }
    void TearDown() override {
        if (vrDocManagerPtr() && vrDocManagerPtr()->contains(m_document))
            Database()->removeReactor(&m_reactor);
        HostTest::TearDown();
    }

    VrDbDatabase* Database() { return m_document->database(); }
    const drawing::Drawing& Drawing() { return Database()->drawing(); }
    const drawing::Block& ModelSpace() { return *Drawing().FindBlock(drawing::kModelSpace); }
    // The INSERT entities of model space.
    std::vector<drawing::Insert> Inserts() {
        std::vector<drawing::Insert> inserts;
        for (const drawing::Entity& e : ModelSpace().entities) {
            if (e.kind == drawing::EntityKind::Insert)
                inserts.push_back(e.As<drawing::Insert>());
        }
        return inserts;
    }
    // Changes the document without an undo step (a test's set-up, not the user's change).
    void Prepare(const std::function<void(drawing::Drawing&)>& change) {
        VrDbUndoController* undo = Database()->undoController();
        undo->disableUndoRecording(true);
        ASSERT_EQ(Database()->modify(u"set-up", change), Vr::eOk);
        undo->disableUndoRecording(false);
        m_reactor.events.clear();
    }

    static BlockPlacement At(double x, double y, double z = 0) {
        BlockPlacement placement;
        placement.point[0] = x;
        placement.point[1] = y;
        placement.point[2] = z;
        return placement;
    }

    QueuedLineSource m_answers;
    VrApDocument* m_document = nullptr;
    RecordingDatabaseReactor m_reactor;
};

}  // namespace vrelion::testing
