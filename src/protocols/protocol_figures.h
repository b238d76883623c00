// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "protocols/protocol_results.h"
#include "protocols/session_verdict.h"

#include <QWidget>

class QGroupBox;
class QLabel;

namespace quilm {

// The figures of the evaluated session in three columns: the product values (GroupBox4), the
// continuous weighing (GroupBox2) with the window's own controls under it, and the statistical
// acceptance with the verdict (GroupBox3). It shows an evaluation and changes nothing; the
// window decides when.
class protocol_figures : public QWidget {
    Q_OBJECT
public:
    // `below_continuous` (the window's statistics choice and "TISK") stands under the
    // continuous-weighing group.
    explicit protocol_figures(QWidget* below_continuous, QWidget* parent = nullptr);

    // Every value label except the verdict, from the evaluation (the body of update_formulare).
    void show_evaluation(const protocol_evaluation& evaluation);
    // The verdict Label60 (session_verdict_text), and beside it the check of the session's
    // records: green only for an accepted lot whose records are intact (or stored before
    // sealing), in the captions' colour for an acceptance not made, red otherwise.
    void show_verdict(session_verdict verdict, const records_check& records);
    // No figures and no verdict: nothing has been evaluated since the window was shown.
    void clear();

private:
    QGroupBox* build_product_group();
    QGroupBox* build_continuous_group();
    QGroupBox* build_acceptance_group();

    // Product values
    QLabel* Label63 = nullptr; // product
    QLabel* Label64 = nullptr; // EAN code
    QLabel* Label65 = nullptr; // reference
    QLabel* Label12 = nullptr; // Qn
    QLabel* Label13 = nullptr; // tare
    QLabel* Label14 = nullptr; // PZO
    QLabel* Label66 = nullptr; // batch
    QLabel* Label67 = nullptr; // batch size
    QLabel* Label68 = nullptr; // worker
    QLabel* Label69 = nullptr; // shift
    QLabel* Label70 = nullptr; // scale number

    // Continuous weighing
    QLabel* Label15 = nullptr;  // count
    QLabel* Label16 = nullptr;  // mean
    QLabel* Label22 = nullptr;  // mean deviation
    QLabel* Label17 = nullptr;  // under PZO
    QLabel* Label18 = nullptr;  // total time
    QLabel* Label61 = nullptr;  // minimum
    QLabel* Label62 = nullptr;  // maximum
    QLabel* Label76 = nullptr;  // corrections
    QLabel* LabelT2 = nullptr;  // under T2
    QLabel* LabelS = nullptr;   // standard deviation
    QLabel* LabelT1 = nullptr;  // share under T1
    QLabel* LabelCpk = nullptr; // capability against T1
    QLabel* LabelE = nullptr;   // verdict of the rules for prepackages, with its reason

    // Statistical acceptance
    QLabel* Label52 = nullptr;        // maximum hourly output
    QLabel* Label33 = nullptr;        // first sample: taken of size
    QLabel* Label30 = nullptr;        // first sample: defects
    QLabel* Label35 = nullptr;        // first sample: rejection number
    QLabel* Label28 = nullptr;        // second sample: taken of size
    QLabel* Label55 = nullptr;        // second sample: defects
    QLabel* Label56 = nullptr;        // second sample: rejection number
    QLabel* Label58 = nullptr;        // mean limit
    QLabel* Label57 = nullptr;        // s
    QLabel* Label71 = nullptr;        // sample mean
    QLabel* Label60 = nullptr;        // verdict
    QLabel* records_label_ = nullptr; // the check of the session's seals
};

} // namespace quilm
