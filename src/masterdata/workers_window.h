// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "masterdata/record_window.h"

namespace quilm {

class TData_modul;

// The workers window: personal number, first name, surname and job title of every worker.
// "Zpět" drops every pending change.
class Tpracovnici : public record_window {
    Q_OBJECT
public:
    explicit Tpracovnici(TData_modul& data, QWidget* parent = nullptr);
};

} // namespace quilm
