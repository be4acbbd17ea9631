// The control gallery: pages that render controls, menus, message boxes and dialogs into PNG
// files, and the helpers they share.
//
// Adding a page: write `std::vector<std::string> RenderXxxPage(const std::string& folder)` in
// a file of its own here (or in a controls part), declare it below and add one line to the
// table in pages.cpp. A page answers the files it wrote, an empty list when it failed.
#pragma once

#include <string>
#include <vector>

#include "win/types.h"

namespace gallery {

using PageFunction = std::vector<std::string> (*)(const std::string& folder);

struct Page {
    const char* name;
    PageFunction render;  // null when the page is not built in: it is left out
};

// The pages, in the order they are rendered.
std::vector<Page> Pages();

// The pages of the parts that are written in this folder. They are declared weak: a page
// whose file does not exist yet is a null function, and the table leaves it out.
[[gnu::weak]] std::vector<std::string> RenderBasicPage(const std::string& folder);
[[gnu::weak]] std::vector<std::string> RenderListViewPage(const std::string& folder);

// This folder's own pages.
std::vector<std::string> RenderMenuPage(const std::string& folder);
std::vector<std::string> RenderMessageBoxPage(const std::string& folder);
std::vector<std::string> RenderDialogPage(const std::string& folder);
std::vector<std::string> RenderPaletteSetPage(const std::string& folder);

// A top-level frame window that stands for the host's main window: a caption, a white client
// area with a line of text. Its class is registered on first use.
HWND CreateHostFrame(const RECT& screen_rect, LPCWSTR title, LPCWSTR hint);

// A rectangle of that size in the middle of the work area.
RECT CentredRect(int width, int height);

// Writes `area` of the screen (screen coordinates) as a PNG: every visible top-level window
// composed from the bottom of the z-order up, each with a soft shadow, over a light backdrop.
bool ComposeScreen(const RECT& area, const std::string& path);

// The area around a window with a margin, for ComposeScreen.
RECT AreaAround(HWND hwnd, int margin);

// folder/name, and the name added to `written` when `ok`.
std::string PathIn(const std::string& folder, const std::string& name);
void Record(bool ok, const std::string& path, std::vector<std::string>& written);

}  // namespace gallery
