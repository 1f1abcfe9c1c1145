// The drawing menu, the number of draws, the drawing clearance, the
// blank-holder force, the drawing speed and the blank diameter.
#include "dies/drawing/drawing.h"

namespace kalip::dies::drawing {
namespace {

using shell::Num;

// A plain quotient: the fraction is kept, not rounded to whole draws.
Ext number_of_draws(const shell::Numbers& n) {
  return Ext(n[Num::DrawnHeight]) / (Ext(0.97f) * n[Num::DrawnDiameter]);
}

Ext drawing_clearance(const shell::Numbers& n) {
  const Ext s = n[Num::SecondSheetThickness];
  return sqrt(Ext(10.0f) * s) * 0.07f + s;
}

Ext blank_holder_force(const shell::Numbers& n) {
  const Ext blank = n[Num::FirstDiameter];
  const Ext punch = n[Num::SecondDiameter];
  return (blank * blank - punch * punch) * 0.785f * n[Num::KnownCuttingForce];
}

Ext drawing_speed(const shell::Numbers& n) {
  const Ext h = n[Num::DrawingDistance];
  return sqrt((Ext(n[Num::Stroke]) - h) * h) * 0.105f * n[Num::CrankSpeed];
}

Ext blank_diameter_of(const shell::Numbers& n) {
  const Ext d = n[Num::DrawnDiameter];
  return sqrt(d * d + Ext(4.0f) * d * n[Num::DrawnHeight]);
}

}  // namespace

const shell::Menu menu{
    .name = "drawing",
    .column = 26,
    .title = {{4, "╔═════════════════════════╗"},
              {5, "║     ÇEKME KALIPLARI     ║"},
              {6, "╚═════════════════════════╝"}},
    .items = {{7, "╔═══╦════════════════════╗"},
              {8, "║ 1 ║ ÇEKME SAYISI       ║"},
              {9, "╠═══╬════════════════════╣"},
              {10, "║ 2 ║ ÇEKME BOŞLUĞU      ║"},
              {11, "╠═══╬════════════════════╣"},
              {12, "║ 3 ║ ÇEKME KUVVETİ      ║"},
              {13, "╠═══╬════════════════════╣"},
              {14, "║ 4 ║ SAÇI TUTMA KUVVETİ ║"},
              {15, "╠═══╬════════════════════╣"},
              {16, "║ 5 ║ ÇEKME HIZI         ║"},
              {17, "╠═══╬════════════════════╣"},
              {18, "║ 6 ║ İLKEL AÇILIM       ║"},
              {19, "╠═══╬════════════════════╣"},
              {20, "║ 7 ║ A N A M E N Ü      ║"},
              {21, "╚═══╩════════════════════╝"}},
    // Seven items reach row 21, so the prompt moves down two rows.
    .prompt_row = 23,
    .choices = {shell::Next::input(draws), shell::Next::input(clearance),
                shell::Next::to(force_menu), shell::Next::input(blank_holder),
                shell::Next::input(speed), shell::Next::input(blank_diameter),
                shell::Next::to(shell::Frame::MainMenu)},
};

const shell::Calculation draws{
    .name = "number of draws",
    .input_column = 26,
    .input_title = {{{7, "╔══════════════╗"},
                     {8, "║ ÇEKME SAYISI ║"},
                     {9, "╚══════════════╝"}}},
    .prompts = {{11, "ÇEKİLECEK YÜKSEKLİK  :", Num::DrawnHeight},
                {12, "ÇEKİLECEK ÇAP        :", Num::DrawnDiameter}},
    .plain = false,
    .result_title = {{{7, "╔══════════════╗"},
                      {8, "║ ÇEKME SAYISI ║"},
                      {9, "╚══════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔════════════════╗"},
                   {11, "║ Çekme Sayısı : ║", number_of_draws},
                   {12, "╚════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x3C010000,
};

const shell::Calculation clearance{
    .name = "drawing clearance",
    .input_column = 26,
    .input_title = {{{7, "╔═══════════════╗"},
                     {8, "║ ÇEKME BOŞLUĞU ║"},
                     {9, "╚═══════════════╝"}}},
    .prompts = {{12, "SAÇ KALINLIĞI :", Num::SecondSheetThickness}},
    .plain = false,
    .result_title = {{{7, "╔═══════════════╗"},
                      {8, "║ ÇEKME BOŞLUĞU ║"},
                      {9, "╚═══════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔═════════════════╗"},
                   {11, "║ Çekme Boşluğu : ║", drawing_clearance},
                   {12, "╚═════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x3C020000,
};

const shell::Calculation blank_holder{
    .name = "blank-holder force",
    .input_column = 26,
    .input_title = {{{7, "╔════════════════════╗"},
                     {8, "║ SAÇI TUTMA KUVVETİ ║"},
                     {9, "╚════════════════════╝"}}},
    .prompts = {{11, "PUL ÇAPI     (CM):", Num::FirstDiameter},
                {12, "ZIMBA ÇAPI   (CM):", Num::SecondDiameter},
                {13, "YÜZEY BASINCI(KG):", Num::KnownCuttingForce}},
    .plain = false,
    .result_title = {{{7, "╔════════════════════╗"},
                      {8, "║ SAÇI TUTMA KUVVETİ ║"},
                      {9, "╚════════════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔══════════════════════╗"},
                   {11, "║ Saçı Tutma Kuvveti : ║", blank_holder_force},
                   {12, "╚══════════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x3C030000,
};

// The long prompts leave the input screen at column 15; its result screen
// stands at column 26 like every other.
const shell::Calculation speed{
    .name = "drawing speed",
    .input_column = 15,
    .input_title = {{{7, "╔════════════╗"},
                     {8, "║ ÇEKME HIZI ║"},
                     {9, "╚════════════╝"}}},
    .prompts = {{11, "KIRANK MİLİ'NİN DEVİR SAYISI (DEV/DAK)               :", Num::CrankSpeed},
                {12, "ÇEKMEYE BAŞLANILAN YERDEN ALT ÖLÜ NOKTAYA OLAN MESAFE:", Num::DrawingDistance},
                {13, "KURS YÜKSEKLİĞİ                                      :", Num::Stroke}},
    .plain = false,
    .result_title = {{{7, "╔════════════╗"},
                      {8, "║ ÇEKME HIZI ║"},
                      {9, "╚════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔══════════════════════╗"},
                   {11, "║ Çekme Hızı (MM/SN) : ║", drawing_speed},
                   {12, "╚══════════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x3C040000,
};

const shell::Calculation blank_diameter{
    .name = "blank diameter",
    .input_column = 26,
    .input_title = {{{7, "╔══════════════╗"},
                     {8, "║ İLKEL AÇILIM ║"},
                     {9, "╚══════════════╝"}}},
    .prompts = {{11, "İSTENEN ÇAP       :", Num::DrawnDiameter},
                {12, "İSTENEN YÜKSEKLİK :", Num::DrawnHeight}},
    .plain = false,
    .result_title = {{{7, "╔══════════════╗"},
                      {8, "║ İLKEL AÇILIM ║"},
                      {9, "╚══════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔════════════════╗"},
                   {11, "║ İlkel Açılım : ║", blank_diameter_of},
                   {12, "╚════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x3C050000,
};

}  // namespace kalip::dies::drawing
