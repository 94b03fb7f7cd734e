/*
 * Shows a modal Qt dialog with one form row per device control and writes each change straight to
 * the device. The kind of control decides the editor, and the editor's signal handler does the
 * write, so closing the dialog has nothing left to apply or undo. Editors that show a value get it
 * before their handler is connected, so opening the dialog changes nothing on the device.
 */
#include "capture/settings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <QWidget>

namespace tarvo::vidcap {

namespace {

QWidget *ControlEditor(const std::string &node, const DeviceControl &c, QWidget *parent) {
    uint32_t id = c.id;
    switch (c.kind) {
    case DeviceControl::Kind::Boolean: {
        auto *box = new QCheckBox(parent);
        box->setChecked(c.value != 0);
        QObject::connect(box, &QCheckBox::toggled,
                         [node, id](bool on) { SetDeviceControl(node, id, on ? 1 : 0); });
        return box;
    }
    case DeviceControl::Kind::Menu: {
        auto *list = new QComboBox(parent);
        for (const auto &[value, caption] : c.items) {
            // The item carries the device's value, which need not equal its row: with values 1 and
            // 3, picking the second row sends 3.
            list->addItem(QString::fromStdString(caption), value);
            if (value == c.value)
                list->setCurrentIndex(list->count() - 1);
        }
        // This signal comes only from a choice by the user, not from setCurrentIndex.
        QObject::connect(list, &QComboBox::activated, [node, id, list](int index) {
            SetDeviceControl(node, id, list->itemData(index).toInt());
        });
        return list;
    }
    case DeviceControl::Kind::Button: {
        auto *button = new QPushButton(QString::fromStdString(c.name), parent);
        // A button has no state to show; a click just sends 1.
        QObject::connect(button, &QPushButton::clicked, [node, id] { SetDeviceControl(node, id, 1); });
        return button;
    }
    case DeviceControl::Kind::Integer:
        break;
    }
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *slider = new QSlider(Qt::Horizontal, row);
    slider->setRange(c.minimum, c.maximum);
    slider->setSingleStep(c.step);
    // A tenth of the range, but at least one step: 0 to 255 in steps of 1 gives 25, 0 to 5 gives
    // 1.
    slider->setPageStep(std::max(c.step, (c.maximum - c.minimum) / 10));
    slider->setValue(c.value);
    auto *number = new QLabel(QString::number(c.value), row);
    // Room for a sign and five digits, so the slider does not change width while the number does.
    number->setMinimumWidth(number->fontMetrics().horizontalAdvance("-00000"));
    layout->addWidget(slider, 1);
    layout->addWidget(number);
    QObject::connect(slider, &QSlider::valueChanged, [node, id, number](int value) {
        number->setText(QString::number(value));
        SetDeviceControl(node, id, value);
    });
    return row;
}

} // namespace

bool ShowControlsDialog(uintptr_t parent, const std::string &caption, const std::string &node,
                        const std::vector<DeviceControl> &controls) {
    // Widgets need a full QApplication; a plain QCoreApplication is refused as well.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    QWidget *owner = parent ? QWidget::find(WId(parent)) : nullptr;
    QDialog dialog(owner ? owner->window() : nullptr);
    dialog.setWindowTitle(QString::fromUtf8(caption.c_str()));
    dialog.setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(&dialog);
    auto *form = new QFormLayout();
    // A button carries its name itself, so its row label stays empty.
    for (const DeviceControl &c : controls)
        form->addRow(c.kind == DeviceControl::Kind::Button ? QString()
                                                            : QString::fromStdString(c.name),
                     ControlEditor(node, c, &dialog));
    layout->addLayout(form);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.exec();
    return true;
}

} // namespace tarvo::vidcap
