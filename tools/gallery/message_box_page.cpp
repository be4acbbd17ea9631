// The message box page: the boxes the palette shows, each over the host frame.

#include "controls/message_box.h"
#include "controls/modal_answer.h"
#include "gallery.h"
#include "win/user.h"

namespace gallery {

// Raises a series of message boxes over one host frame and takes a picture of each while it is
// open. MessageBoxW returns only when its box is answered, so the answerer set before it composes
// the screen, records the path and then closes the box from the keyboard. The table drives the
// loop, one file per row, and the list stays empty when the frame cannot be made.
std::vector<std::string> RenderMessageBoxPage(const std::string& folder) {
    struct Box {
        const char* file;
        const char16_t* text;
        const char16_t* caption;
        UINT type;
    };
    const Box boxes[] = {
        {"message_box_warning.png",
         u"The name is not valid.\n\nA name cannot contain any of these characters:\n"
         u"\\ / : * ? \" < > |",
         u"Contora", MB_OK | MB_ICONEXCLAMATION},
        {"message_box_question.png",
         u"A file named plan.dxf already exists in this folder.\nDo you want to replace it?",
         u"Contora", MB_YESNO | MB_ICONQUESTION},
        {"message_box_information.png", u"The network path was not found.[\\\\srv\\docs]",
         u"Contora", MB_OK | MB_ICONINFORMATION},
        {"message_box_error.png", u"Nordwick find features cannot be loaded.", u"Search",
         MB_OK | MB_ICONSTOP},
        {"message_box_confirm.png", u"Clear the search criteria and the results?", u"Search",
         MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2},
        {"message_box_no_title.png", u"Enter a folder that exists.", nullptr, MB_OK},
    };
    std::vector<std::string> written;
    HWND frame = CreateHostFrame(CentredRect(640, 400), u"Contora - Folders", u"");
    if (!frame) {
        return written;
    }
    // Taken once, so that the pictures all have the same size and position.
    RECT area = AreaAround(frame, 24);
    for (const Box& box : boxes) {
        std::string path = PathIn(folder, box.file);
        // The path belongs to this pass of the loop and is captured by reference, so each box
        // needs a fresh answerer.
        controls::SetModalAnswerer([&](controls::ModalContext& c) {
            if (c.round() > 0) {
                return false;
            }
            c.Run([&] { Record(ComposeScreen(area, path), path, written); });
            // Enter chooses the default button, which is Cancel for the confirm box because of
            // MB_DEFBUTTON2. The answer is not used.
            c.PressKey(VK_RETURN);
            return true;
        });
        MessageBoxW(frame, box.text, box.caption, box.type);
    }
    // Drops the last lambda, whose path is already gone.
    controls::SetModalAnswerer(nullptr);
    DestroyWindow(frame);
    return written;
}

}  // namespace gallery
