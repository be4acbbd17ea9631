/*
 * Walks the entities of the current document's model space block once, printing a line for each
 * insert and then the total. Without a current document or its database it prints a message and
 * stops.
 */
#include "list_inserts.h"

#include <cstdio>
#include <string>

#include "base/text.h"
#include "drawing/model.h"
#include "vrelion/ap_document.h"
#include "vrelion/ed_functions.h"

namespace vrelion::app {

namespace {

std::u16string Number(double value) {
    char buffer[32];
    // Six significant digits: 0.1 + 0.2 prints as 0.3, and 1234567 as 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%.6g", value == 0 ? 0.0 : value);  // no "-0"
    return base::Utf8ToUtf16(buffer);
}

}  // namespace

void ListInsertsCommand() {
    VrApDocManager* documents = vrDocManagerPtr();
    VrApDocument* document = documents ? documents->curDocument() : nullptr;
    if (!document || !document->database()) {
        vrutPrintf(u"No drawing is open.\n");
        return;
    }
    const drawing::Block* model = document->database()->drawing().FindBlock(drawing::kModelSpace);
    int count = 0;
    // A drawing without a model space block is reported as having 0 block references.
    if (model) {
        for (const drawing::Entity& entity : model->entities) {
            if (entity.kind != drawing::EntityKind::Insert) {
                continue;
            }
            const drawing::Insert& insert = entity.As<drawing::Insert>();
            const std::u16string line = insert.block + u" at " + Number(insert.insert.x) + u", " +
                                        Number(insert.insert.y) + u", " + Number(insert.insert.z) +
                                        u"\n";
            // Passed as an argument, not as the format, so that a percent sign in a block name is
            // printed as it stands.
            vrutPrintf(u"%s", line.c_str());
            ++count;
        }
    }
    vrutPrintf(count == 1 ? u"%d block reference in model space.\n"
                          : u"%d block references in model space.\n",
               count);
}

}  // namespace vrelion::app
