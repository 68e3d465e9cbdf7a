// The data-binding callbacks: what every panel zone shows, asked by item id.
//
// The panel control never reads the model: every on/off state, colour,
// sprite, cursor, row count, range, value and text of a zone comes from
// these global callbacks, keyed by an item id (shell/codes_liaison.h).
// Sliders write back through SetValeur.  Literal ids (below 0x8000) are
// returned as they are by the callbacks that accept literals.
//
// The control calls them through `Liaison()`, which by default forwards to
// the globals below; tests of the control install their own answers with
// `SetLiaison`.
#pragma once

#include <cstdint>

// Non-zero when the zone is placed and drawn.  Unknown codes and literals: 1.
int GetOnOff(int id);
// Colour number (entry of the panel's palette).  Literal: itself; unknown: 0.
int GetColor(int id);
// Cursor index for the mouse over a zone.  Literal: itself; unknown: 0.
int GetSprCurseur(int id);
// Sprite number in the zone's bank.  Unknown codes: the id unchanged.
int Getspr(int id);
// Rows of a list or a vertical series.  Other ids: the id with its low byte
// cleared (a literal below 256 gives 0).
int GetNbItem(int id);
// Upper end of a gauge or slider (the lower end is 0).  Literal: itself as
// a number; unknown: the index.
float GetRange(int id);
// Value shown by gauges, bars, sliders and numbers.  Literal: itself as a
// number; unknown: the index.
double GetValeur(int id);
// Writes a slider's new value; 1 when what the panels show changed (the
// caller redraws the whole panel), 0 otherwise; unknown codes: 0.
int SetValeur(int id, float value);
// The text of a zone, in the shared buffer `_txtBufLine` or a name table:
// valid until the next call.  Unknown codes: "Texte".  Null: nothing drawn.
const char* GetTexte(int id);
// A number with French separators ("1.234.567,89"), padded with blanks on
// the left to `width`; a static buffer, overwritten by the next call.
const char* Mille(double value, int width, int decimals);

// The music buffer's attenuation (hundredths of a decibel) for a volume of
// the options' slider: silence at 0, none at the maximum.
int32_t AttenuationMusique(int32_t volume);

// Markers a text callback may return instead of a text: a reference that
// does not exist (drawn as "Ref non definie"), and "ask me once more".
extern const char* const kTexteNonDefini;
extern const char* const kTexteRedemande;

// The callbacks as the control asks them.
struct ILiaison {
  virtual ~ILiaison() = default;
  virtual int GetOnOff(int id) { return ::GetOnOff(id); }
  virtual int GetColor(int id) { return ::GetColor(id); }
  virtual int GetSprCurseur(int id) { return ::GetSprCurseur(id); }
  virtual int Getspr(int id) { return ::Getspr(id); }
  virtual int GetNbItem(int id) { return ::GetNbItem(id); }
  virtual float GetRange(int id) { return ::GetRange(id); }
  virtual double GetValeur(int id) { return ::GetValeur(id); }
  virtual int SetValeur(int id, float value) { return ::SetValeur(id, value); }
  virtual const char* GetTexte(int id) { return ::GetTexte(id); }
};

// The installed callbacks (never null: the game's own by default).
ILiaison& Liaison();
// Installs callbacks (null restores the game's); returns the previous ones.
ILiaison* SetLiaison(ILiaison* liaison);
