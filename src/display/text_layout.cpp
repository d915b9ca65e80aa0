#include "display/text_layout.h"

TTextLayout TextLayoutFor(const TModuleGeometry& module) {
    // Each run of consecutive DDRAM cells is one line of the text stream: a 16x1 module's row
    // is two of them, the halves of 8; on a 20x4 rows 3 and 4 continue rows 1 and 2.
    return {module.runColumns(), module.runStarts.size() > 1, module.rows};
}
