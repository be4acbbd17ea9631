// The editor: its reactors and the host's events for them.
#pragma once

#include "reactor_list.h"
#include "vrelion/ed_editor.h"

namespace vrelion {

class Editor : public VrEditor {
public:
    void addReactor(VrEditorReactor* reactor) override { m_reactors.Add(reactor); }
    void removeReactor(VrEditorReactor* reactor) override { m_reactors.Remove(reactor); }

    const ReactorList<VrEditorReactor>& Reactors() const { return m_reactors; }
    ReactorList<VrEditorReactor>& Reactors() { return m_reactors; }

private:
    ReactorList<VrEditorReactor> m_reactors;
};

}  // namespace vrelion
