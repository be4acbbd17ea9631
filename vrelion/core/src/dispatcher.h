// Runs what is typed at the command line: commands of the command stack (with their document
// lock and the editor's command events) and system variables by name.
#pragma once

#include "vrelion/core/command_line.h"
#include "vrelion/core/host.h"

class VrEdCommand;

namespace vrelion {

class HostDispatcher : public CommandDispatcher {
public:
    explicit HostDispatcher(Host::State& host) : m_host(host) {}
    Result Dispatch(CommandLine& line, std::u16string_view name, bool transparent) override;

private:
    void Run(CommandLine& line, const VrEdCommand& command);
    Host::State& m_host;
};

}  // namespace vrelion
