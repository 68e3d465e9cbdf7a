// The map window's view, drawn by the shell from the map object's view
// state (model/map.h): the flat levels (zoom 1, 2, 4) into pbmMap from the
// atlas picture, the cells and the flat bank; the isometric level (zoom 8)
// into pbmIso from the isometric banks, a parcel per tile with its four
// layers (ground, shore or relief, road, what stands on it), animated.
// Scrolling, zoom steps, the selection of a parcel with the parcel window
// and the texts shown over the view live here too.
#pragma once

#include <compat/win32.h>

#include <cstdint>
#include <vector>

#include "model/etat_terres.h"
#include "model/map.h"
#include "shell/carte_sprites.h"

class CBitmap;
class CEtat;

// One entry per isometric sprite, in bank order.
struct SBankSprEntree {
  uint16_t Sprite = 0;
  uint16_t Banque = 0;
};
extern std::vector<SBankSprEntree> tBankSpr;
extern int32_t SprParc_L, SprParc_H;
// The second colour table of bank slot 7 of the isometric view: parcels of
// states the player does not hold are drawn through it (darker).
extern const uint16_t* AdresseAnim;

// Animation records: current, first and last frame (sprite numbers).
struct SAnimIso {
  int32_t Courant = 0, Premier = 0, Dernier = 0;
};
extern SAnimIso tAnimIso[iso::kNbAnimations];

// A parcel placed by the isometric fill: the top corner of its tile in the
// view, its parcel, a flag word (1: its state is the player's, or it has
// no state) and one sprite slot per layer (-1 empty).
struct SSprIso {
  int32_t X = 0, Y = 0;
  int32_t Parcelle = 0;
  uint16_t Flag = 0;
  int32_t Slot[4] = {-1, -1, -1, -1};
};
extern std::vector<SSprIso> tSprIso;

// Selection on the map.
extern int32_t iso_select;      // a parcel is selected and its window open
extern int32_t MarqueurParc;    // the selected parcel's outline is drawn
extern int32_t ParcSurvolX, ParcSurvolY;  // parcel under the mouse (-1 none)
extern int32_t NumCheckMap;     // check type of the overlay (255: none)
extern uint8_t tExploSelect[iso::kNbSeries];  // exploitation groups shown on the flat map
extern uint8_t tTerrainCarte[iso::kNbSeries]; // ground-kind row of the overlay mode
extern uint32_t TimerScroll;    // tick of the last edge scroll
// Tasks of the theme shown on the flat map (parcel and intensity), filled
// by the theme's task list.
extern std::vector<STache> tTaches;
// The parcel window's content (the statistics panel shows its page).
extern SFenetreParc FenetreParc;
// The selection of the map: states inside it (33 bytes) and the world's
// middle as the remembered position of selections 39 and above.
extern uint8_t tEtatSelect[33];

// Building the view's tables once the banks are loaded: the sprite index
// (false when the banks hold fewer sprites than the view names: the disc
// is not a game disc), the tile size, the animation records.
bool InitBankSpr();
void ViderBankSpr();

namespace carte {

// The view's surface: pbmIso at zoom 8, pbmMap otherwise.
CBitmap* Surface();
// Clamps the view, recomputes the origin and redraws the whole view.
void Update();
// Flat drawing of a clip of the view (view pixels, right and bottom
// exclusive); aligned to 4 pixels across first.
void AffMap(RECT clip);
// The flat level's atlas steps at zoom 1 (16.16, across and down): the
// whole world in the view.
void PasAtlas(const CMap& m, uint32_t* pasX, uint32_t* pasY);
// What the flat levels draw over the atlas, in drawing order: the theme's
// task markers (at zooms 1 and 2, with their intensity), then the flat
// bank's sprites (intensity -1) of capitals, cities and the selected
// state's sites, parcels and exploitations.
struct SPointPlat {
  int32_t Parcelle;
  int Sprite;
  float Intensite;
};
std::vector<SPointPlat> PointsPlats();
// Isometric: fills the placed parcels covering the rectangle, then draws them.
void AffMapIso(int x, int y, int largeur, int hauteur);
// The placed sprite of one parcel, its tile's top corner at (X, Y) of the
// view: the four layers of ground, shore or relief, roads, and what stands
// on it.
SSprIso ParcelleIso(int32_t X, int32_t Y, int32_t ligne, int32_t col);
void AffSpriteIso(const RECT& clip);
// Widens a clip to multiples of 4 pixels across.
RECT AlignClip4(RECT clip);

// Animation: every record one frame on; the view's animated parcels are
// redrawn, and the rectangle that changed is returned (empty: nothing).
void RunAnim();
RECT AnimerIsometrie();

// Scrolling: by a delta (multiples of 4 on the flat levels; the still
// valid part of the bitmap is moved and the rest redrawn), and by the
// cursor at the window's edge (at least 8 ticks apart).  True when the
// view moved.
bool ScrollMap(int delta, bool vertical);
bool ScrollAuto(uint32_t maintenant);
// Whether ScrollAuto may act at the next tick (the cursor is an edge one).
bool ScrollAutoArme();

// Zoom in and out around the hovered parcel; 0 when nothing changed.  Not
// called by the game, whose zoom goes through the zoom panel's buttons.
int KeyPlus();
int KeyMoins();
// The parcel under the mouse is remembered.
void MouseMove(int x, int y);
// Centres on the remembered position of selection n (a state's capital,
// a country's first state, the world's middle).
void InitSelect(int n);
// Centres on the selected city; 0 when none (SelectRegion's).
int CentrerVille();
// Centres on the clicked parcel; it becomes the current parcel, its state
// and nearest city current.
void SelectVille(int x, int y);
// A click in the isometric view: the parcel becomes current and its window
// opens, or closes for a parcel of no state.
void LeftButtonDown(int x, int y);
// The state owning a parcel (null for none or off the grid).
CEtat* EtatParc(int32_t p);
void ShowWinParc();
void UpdateParcCour(int32_t parcelle);
void DestroyWinParc();
// Not called by the game: after a scroll, the parcel window closed and the
// panels refreshed.
void Scroll_Deselect();
// The text shown over the isometric view for a point of the selected state.
const char* InfoIso(int x, int y);
// The overlay: a display mode (0-3 marker colours; above 3 a ground-kind
// row) and a check type (the exploitation groups it shows).  InitMode is
// not called by the game, which keeps the mode of the view it opens.
void InitMode(int mode);
void InitCheck(int type);

}  // namespace carte
