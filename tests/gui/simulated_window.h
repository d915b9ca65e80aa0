// The window on a simulated chip, as the window suites open it and read the module behind it.
#pragma once

#include "chain/backend_chain.h"
#include "display/display_setup.h"

#include <QByteArray>
#include <QString>
#include <QTest>
#include <cstdint>
#include <memory>
#include <vector>

// The window make gives for a setup of the module named (with the character ROM named) and the
// cable, shown, on a simulated chip with that module behind it on that cable; the chain it was
// made with goes after it.
// Fails the test when the chain cannot be built.
template <typename TForm, typename TMake>
void OpenSimulatedWindow(std::unique_ptr<TBackendChain>& backend, std::unique_ptr<TForm>& form,
                         const QString& module, TMake make, TCharacterRom rom = TCharacterRom::A00,
                         const TCableWiring& wiring = DefaultCableWiring()) {
    form.reset();  // closes the device on the chain it was made with
    backend = std::make_unique<TBackendChain>();
    QString error;
    QVERIFY2(backend->build(TSimulation{module, TFt232Port::DefaultClockFactor, {}, rom}, QString(),
                            wiring, module, error),
             qPrintable(error));
    form = make(TDisplaySetup{.moduleName = module, .rom = rom, .wiring = wiring});
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

// The module's cells as bytes.
inline QByteArray ShownCells(const TBackendChain& backend) {
    const std::vector<std::uint8_t> cells = backend.module()->view().cells;
    return QByteArray(reinterpret_cast<const char*>(cells.data()),
                      static_cast<qsizetype>(cells.size()));
}
