#pragma once

#include <QLabel>

// A section label: red text with a lime edge on the button-face colour.
class Label3D : public QLabel {
    Q_OBJECT
public:
    explicit Label3D(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
