// Which DDRAM cells a module of a given size shows where, chosen by the module's usual name.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct TModuleGeometry {
    QString name;
    int columns;
    int rows;
    // Cells at consecutive DDRAM addresses: a 16x1 module's one row runs as two halves of 8,
    // 0x00-0x07 and 0x40-0x47, though its cells sit evenly spaced. 0: a run is a whole row.
    int columnsPerRun;
    // DDRAM address of each run's first cell at no display shift, row by row.
    std::vector<std::uint8_t> runStarts;

    int cellCount() const { return columns * rows; }
    // Cells in each run.
    int runColumns() const { return columnsPerRun > 0 ? columnsPerRun : columns; }
    // DDRAM address of a visible cell (row by row, from 0) at no display shift.
    std::uint8_t cellAddress(int cell) const;
};

inline constexpr char DefaultModuleName[] = "16x1";

// nullptr for an unknown name.
const TModuleGeometry* FindModuleGeometry(const QString& name);
// The known names, smallest module first: what --module takes.
QStringList ModuleNames();
