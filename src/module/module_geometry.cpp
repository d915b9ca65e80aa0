/*
 * Holds the table of known modules, looks them up by exact name and turns a cell's number into its
 * DDRAM address.
 */
#include "module/module_geometry.h"

namespace {

const std::vector<TModuleGeometry>& knownGeometries() {
    // Static, so the pointers FindModuleGeometry hands out stay valid after it returns.
    static const std::vector<TModuleGeometry> geometries = {
        {"16x1", 16, 1, 8, {0x00, 0x40}}, {"16x2", 16, 2, 0, {0x00, 0x40}},
        {"20x2", 20, 2, 0, {0x00, 0x40}}, {"20x4", 20, 4, 0, {0x00, 0x40, 0x14, 0x54}},
        {"40x2", 40, 2, 0, {0x00, 0x40}},
    };
    return geometries;
}

}  // namespace

// cell must lie in 0 to cellCount() - 1. On a 16x1, cell 10 is in run 10 / 8 = 1 at offset 2, so
// its address is 0x40 + 2 = 0x42.
std::uint8_t TModuleGeometry::cellAddress(int cell) const {
    return static_cast<std::uint8_t>(runStarts[static_cast<std::size_t>(cell / runColumns())] +
                                     cell % runColumns());
}

const TModuleGeometry* FindModuleGeometry(const QString& name) {
    for (const TModuleGeometry& geometry : knownGeometries()) {
        if (geometry.name == name) return &geometry;
    }
    return nullptr;
}

QStringList ModuleNames() {
    QStringList names;
    for (const TModuleGeometry& geometry : knownGeometries()) names << geometry.name;
    return names;
}
