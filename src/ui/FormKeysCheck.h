/*
 * Turns the common check form into the keyboard one by overriding its kind, switch, name and
 * information text.
 */
#pragma once

#include "ui/FormCheckBase.h"

class TfrmKeysCheck final : public TfrmCheckBase {
    Q_OBJECT
public:
    explicit TfrmKeysCheck(QWidget* parent = nullptr);

    TCheckKind CheckKind() const override { return TCheckKind::Keys; }
    bool CheckEnabled() const override;
    std::string CheckName() const override { return "Keyboard"; }
    void UpdateInfo() override;
};
