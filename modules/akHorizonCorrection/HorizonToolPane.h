#pragma once
// The strip under the image while a horizon level tool is open: the tool's icon, the line-colour
// swatch, Preview, Reset and Apply.

#include "BaseKeystoningToolPane.h"

class CHorizonCorrection;

class CHorizonToolPane : public CBaseKeystoningToolPane
{
    Q_OBJECT
public:
    CHorizonToolPane(QWidget* parent, CHorizonCorrection* module);
};
