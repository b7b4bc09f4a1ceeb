#pragma once

// The synthesised instruments of the two songs. Pitched instruments are tuned so that a
// pattern note sounds at its true pitch (C-4 is middle C, A-4 440 Hz); drums play at their
// recorded speed on C-4.

#include "media/xm_writer.h"

namespace velbrix::datagen {

// Drums.
XmInstrument MakeKick(bool punchy);
XmInstrument MakeSnare(bool bright);
XmInstrument MakeHiHat(bool open);
XmInstrument MakeCrash();

// Melodic instruments.
XmInstrument MakeRoundBass();  // soft, warm bass for the menu
XmInstrument MakeSawBass();    // plucked, filtered saw bass for the race
XmInstrument MakeFluteLead();  // mellow lead with a breathy onset
XmInstrument MakeSawLead();    // bright detuned saw lead
XmInstrument MakePad(bool warm);
XmInstrument MakeBell();   // soft electric-piano bell for arpeggios
XmInstrument MakePluck();  // short square pluck for fast arpeggios

}  // namespace velbrix::datagen
