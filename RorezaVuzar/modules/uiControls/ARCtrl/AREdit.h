#pragma once
// The edit field of the aspect-ratio combo while a custom ratio is typed.

#include "CHintLineEdit.h"

class AREdit : public CHintLineEdit
{
    Q_OBJECT

public:
    explicit AREdit(QWidget* parent = nullptr);
};
