/*
 * Hands a setup to the component: device and wiring as given, the text layout worked out from the
 * named module's geometry.
 */
#include "display/display_setup.h"

#include "display/text_layout.h"

void SetUpLcd(TFtLcd& lcd, const TDisplaySetup& setup) {
    lcd.SetDevice(setup.openBy, setup.device);
    lcd.SetWiring(setup.wiring);
    const TTextLayout layout = TextLayoutFor(*FindModuleGeometry(setup.moduleName));
    lcd.SetLineLength(layout.lineLength);
    lcd.SetDoubleLine(layout.doubleLine);
    lcd.SetLinesNum(layout.linesNum);
}
