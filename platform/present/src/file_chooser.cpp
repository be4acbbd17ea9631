/*
 * Runs a modal GTK file dialog and converts paths between Windows and host form on the way in and
 * out. ChooseFile builds the dialog, lets AddFilters and ApplyDefault prepare it, then runs it and
 * converts the chosen name. FilePatterns does the text work for the filters and needs no GTK, so
 * it can be called without a display.
 */
#include "present/file_chooser.h"

#include <gtk/gtk.h>

#include <cctype>
#include <cstdio>

#include "base/text.h"
#include "fs/paths.h"
#include "present/presenter.h"

namespace present {

namespace {

// Builds the pattern character by character: a letter becomes a two-letter set and a glob
// character a set of itself, so "7z" gives "*.7[zZ]".
std::string CaseFreePattern(std::string_view extension) {
    std::string pattern = "*.";
    for (char c : extension) {
        // The cast matters because std::isalpha is undefined for negative values, which UTF-8
        // bytes above 0x7F are where char is signed.
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(u));
            pattern += static_cast<char>(std::toupper(u));
            pattern += ']';
        } else if (c == '*' || c == '?' || c == '[' || c == ']') {
            // Inside brackets the character stands for itself, so "[" becomes "[[]" and cannot
            // open a set.
            pattern += '[';
            pattern += c;
            pattern += ']';
        } else {
            pattern += c;
        }
    }
    return pattern;
}

// The chooser takes over the floating reference of each filter added, so nothing is unreferenced
// here.
void AddFilters(GtkFileChooser* chooser, std::u16string_view extensions) {
    const std::vector<std::string> patterns = FilePatterns(extensions);
    if (!patterns.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();
        std::string name = "Files (";
        for (std::size_t i = 0; i < patterns.size(); ++i) {
            gtk_file_filter_add_pattern(filter, patterns[i].c_str());
        }
        // The label is built from the extensions as given, because the patterns with their letter
        // sets would be hard to read: "dwg;dxf" shows as "Files (*.dwg, *.dxf)".
        for (std::u16string_view rest = extensions; !rest.empty();) {
            const std::size_t semicolon = rest.find(u';');
            const std::u16string_view extension = rest.substr(0, semicolon);
            if (!extension.empty()) {
                name += (name.back() == '(' ? "*." : ", *.") + base::Utf16ToUtf8(extension);
            }
            rest = semicolon == std::u16string_view::npos ? std::u16string_view()
                                                          : rest.substr(semicolon + 1);
        }
        name += ")";
        gtk_file_filter_set_name(filter, name.c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_filter_set_name(all, "All files");
    gtk_file_chooser_add_filter(chooser, all);
}

void ApplyDefault(GtkFileChooser* chooser, const FileChooserRequest& request) {
    if (request.default_name.empty()) {
        return;
    }
    // A colon counts too, so a drive-relative name such as "C:plan.dwg" goes through path
    // conversion.
    const bool has_folder = request.default_name.find_first_of(u"\\/:") != std::u16string::npos;
    // A bare name gives no folder to select a file in, so it only fills the name field of a save
    // dialog.
    if (!has_folder) {
        if (request.save) {
            gtk_file_chooser_set_current_name(chooser,
                                              base::Utf16ToUtf8(request.default_name).c_str());
        }
        return;
    }
    if (request.folder_default) {
        if (std::optional<std::string> folder = fs::WindowsPathToHost(request.default_name)) {
            gtk_file_chooser_set_current_folder(chooser, folder->c_str());
        }
        return;
    }
    const std::optional<std::string> file =
        fs::WindowsPathToHost(request.default_name, fs::PathLookup::kParentExisting);
    if (!file) {
        return;
    }
    // The slash stays in the folder part, so "/plan.dwg" gives "/" and not an empty folder.
    const std::size_t slash = file->rfind('/');
    if (slash != std::string::npos) {
        gtk_file_chooser_set_current_folder(chooser, file->substr(0, slash + 1).c_str());
    }
    // A save name may not exist yet, so it is typed into the name field; an open dialog selects
    // the file itself.
    if (request.save) {
        gtk_file_chooser_set_current_name(chooser, file->substr(slash + 1).c_str());
    } else {
        gtk_file_chooser_select_filename(chooser, file->c_str());
    }
}

}  // namespace

std::vector<std::string> FilePatterns(std::u16string_view extensions) {
    std::vector<std::string> patterns;
    while (!extensions.empty()) {
        const std::size_t semicolon = extensions.find(u';');
        std::u16string_view extension = extensions.substr(0, semicolon);
        // Strips any leading mix of stars and dots. "*.*" is left empty and adds no pattern, so
        // AddFilters then offers all files only.
        while (extension.starts_with(u'*') || extension.starts_with(u'.')) {
            extension.remove_prefix(1);
        }
        if (!extension.empty()) {
            patterns.push_back(CaseFreePattern(base::Utf16ToUtf8(extension)));
        }
        // Without a further semicolon the rest becomes empty, which ends the loop.
        extensions = semicolon == std::u16string_view::npos ? std::u16string_view()
                                                            : extensions.substr(semicolon + 1);
    }
    return patterns;
}

std::optional<std::u16string> ChooseFile(const FileChooserRequest& request) {
    if (!IsStarted()) {
        return std::nullopt;
    }
    const std::string title = base::Utf16ToUtf8(request.title);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), nullptr,
        request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
        GTK_RESPONSE_CANCEL, request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser,
                                                   request.save && request.confirm_overwrite);
    AddFilters(chooser, request.extensions);
    ApplyDefault(chooser, request);

    std::optional<std::u16string> chosen;
    // This nested main loop dispatches other GTK events too, so handlers can run before it
    // returns. Closing the dialog gives a different response and counts as cancelling.
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        // The name is a new allocation that must be released with g_free; it is null when there is
        // no local file name.
        if (gchar* file = gtk_file_chooser_get_filename(chooser)) {
            chosen = fs::HostPathToWindows(file);
            if (!chosen) {
                std::fprintf(stderr, "vrelion: %s is on no drive of the drive map\n", file);
            }
            g_free(file);
        }
    }
    gtk_widget_destroy(dialog);
    // Handles the events left by the destroy, so that the dialog can leave the screen even if the
    // caller does not return to GTK soon.
    while (gtk_events_pending()) {
        gtk_main_iteration();
    }
    return chosen;
}

}  // namespace present
