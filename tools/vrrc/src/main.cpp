// vrrc: the resource compiler. Compiles a resource script into a blob, and writes the blob
// itself and/or a C++ source that embeds it, plus a dependency file for the build.
//
//   vrrc [--cpp OUT.cpp] [--blob OUT.bin] [--depfile OUT.d] SCRIPT
//
// Errors go to stderr as "file:line: message"; the exit status is 1 on a script error and 2
// on a usage error.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "script_parser.h"
#include "source_emitter.h"

namespace {

// Writes through a temporary file and a rename, so that a failed run leaves no half file.
bool WriteFileAtomically(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::error_code ignored;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), ignored);
    }
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush()) {
            std::cerr << "vrrc: cannot write '" << temporary.string() << "'\n";
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::cerr << "vrrc: cannot write '" << path.string() << "': " << error.message() << "\n";
        return false;
    }
    return true;
}

// Make's syntax, which Ninja reads: spaces and '#' escaped with a backslash.
std::string DepfilePath(const std::filesystem::path& path) {
    std::string out;
    for (char c : std::filesystem::absolute(path).lexically_normal().string()) {
        if (c == ' ' || c == '#' || c == '\\') {
            out += '\\';
        } else if (c == '$') {
            out += '$';
        }
        out += c;
    }
    return out;
}

int Usage() {
    std::cerr << "usage: vrrc [--cpp OUT.cpp] [--blob OUT.bin] [--depfile OUT.d] SCRIPT\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string cpp_path, blob_path, depfile_path, script;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--cpp" || arg == "--blob" || arg == "--depfile") && i + 1 < argc) {
            (arg == "--cpp" ? cpp_path : arg == "--blob" ? blob_path : depfile_path) = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && script.empty()) {
            script = arg;
        } else {
            return Usage();
        }
    }
    if (script.empty() || (cpp_path.empty() && blob_path.empty())) {
        return Usage();
    }

    vrrc::CompiledScript compiled;
    try {
        compiled = vrrc::CompileScript(script);
    } catch (const vrrc::CompileError& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
    const std::vector<std::uint8_t> blob = compiled.resources.WriteBlob();
    if (blob.size() > 0x7FFFFFFF) {
        std::cerr << script << ": the resources take more than 2 GB\n";
        return 1;
    }
    if (!blob_path.empty() && !WriteFileAtomically(blob_path, blob.data(), blob.size())) {
        return 1;
    }
    if (!cpp_path.empty()) {
        const std::string source =
            vrrc::EmbeddingSource(blob, std::filesystem::path(script).filename().string());
        if (!WriteFileAtomically(cpp_path, source.data(), source.size())) {
            return 1;
        }
    }
    if (!depfile_path.empty()) {
        std::string deps = DepfilePath(cpp_path.empty() ? blob_path : cpp_path) + ":";
        for (const auto& input : compiled.inputs) {
            deps += " \\\n  " + DepfilePath(input);
        }
        deps += "\n";
        if (!WriteFileAtomically(depfile_path, deps.data(), deps.size())) {
            return 1;
        }
    }
    return 0;
}
