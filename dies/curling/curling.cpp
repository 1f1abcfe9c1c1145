// The curling menu, the neutral-axis radius, the developed length, the
// curling force and the length entering the curl.
#include "dies/curling/curling.h"

namespace kalip::dies::curling {
namespace {

using shell::Num;

// The coefficient K is kept in the menu choice: the next menu key
// overwrites it before anything else reads it.
Ext neutral_axis_radius(const shell::Numbers& n) {
  return Ext(n[Num::CornerRadius]) - Ext(n[Num::MenuChoice]) * n[Num::SheetThickness];
}

Ext developed(const shell::Numbers& n) {
  return Ext(n[Num::CurledLength]) + n[Num::ShortSide];
}

Ext curling_force(const shell::Numbers& n) {
  const Ext divisor = Ext(0.9f) * n[Num::CornerRadius] * 4.0f;
  const Ext s = n[Num::SheetThickness];
  return Ext(n[Num::TensileStrength]) / divisor * n[Num::ShearStrength] * s * s;
}

// 3.14, not pi: the single nearest to 3.14.
Ext entering(const shell::Numbers& n) {
  return Ext(3.14f) * n[Num::CornerRadius] * n[Num::ShortSide] / 180.0f;
}

}  // namespace

const shell::Menu menu{
    .name = "curling",
    .column = 26,
    .title = {{4, "╔═════════════════════════╗"},
              {5, "║   YUVARLAMA KALIPLARI   ║"},
              {6, "╚═════════════════════════╝"}},
    .items = {{7, "╔═══╦══════════════════════════════╗"},
              {8, "║ 1 ║ TARAFSIZ EKSEN RADÜSÜ        ║"},
              {9, "╠═══╬══════════════════════════════╣"},
              {10, "║ 2 ║ AÇILIM BOYU                  ║"},
              {11, "╠═══╬══════════════════════════════╣"},
              {12, "║ 3 ║ YUVARLAMA KUVVETİ            ║"},
              {13, "╠═══╬══════════════════════════════╣"},
              {14, "║ 4 ║ YUVARLAMAYA GİREN PARÇA BOYU ║"},
              {15, "╠═══╬══════════════════════════════╣"},
              {16, "║ 5 ║  A N A M E N Ü               ║"},
              {17, "╚═══╩══════════════════════════════╝"}},
    .prompt_row = 21,
    .choices = {shell::Next::input(neutral_radius), shell::Next::input(developed_length),
                shell::Next::input(force), shell::Next::input(entering_length),
                shell::Next::to(shell::Frame::MainMenu)},
};

const shell::Calculation neutral_radius{
    .name = "neutral-axis radius",
    .input_column = 26,
    .input_title = {{{7, "╔═══════════════════════╗"},
                     {8, "║ TARAFSIZ EKSEN RADÜSÜ ║"},
                     {9, "╚═══════════════════════╝"}}},
    .prompts = {{12, "DIŞ BÜKÜM RADÜSÜ :", Num::CornerRadius},
                {13, "KATSAYI          :", Num::MenuChoice},
                {14, "SAÇ KALINLIĞI    :", Num::SheetThickness}},
    .plain = false,
    .result_title = {{{7, "╔═══════════════════════╗"},
                      {8, "║ TARAFSIZ EKSEN RADÜSÜ ║"},
                      {9, "╚═══════════════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔═════════════════════════╗"},
                   {11, "║ TARAFSIZ EKSEN RADÜSÜ : ║", neutral_axis_radius},
                   {12, "╚═════════════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x5E010000,
};

const shell::Calculation developed_length{
    .name = "developed length",
    .input_column = 26,
    .input_title = {{{7, "╔═════════════╗"},
                     {8, "║ AÇILIM BOYU ║"},
                     {9, "╚═════════════╝"}}},
    .prompts = {{12, "YUVARLAMAYA GİREN PARÇA BOYU    :", Num::CurledLength},
                {13, "YUVARLAMAYA GİRMEYEN PARÇA BOYU :", Num::ShortSide}},
    .plain = false,
    .result_title = {{{7, "╔═════════════╗"},
                      {8, "║ AÇILIM BOYU ║"},
                      {9, "╚═════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔═══════════════╗"},
                   {11, "║ AÇILIM BOYU : ║", developed},
                   {12, "╚═══════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x5E020000,
};

const shell::Calculation force{
    .name = "curling force",
    .input_column = 26,
    .input_title = {{{7, "╔═══════════════════╗"},
                     {8, "║ YUVARLAMA KUVVETİ ║"},
                     {9, "╚═══════════════════╝"}}},
    .prompts = {{12, "YUVARLAMA GENİŞLİĞİ   :", Num::ShearStrength},
                {13, "TARAFSIZ EKSEN RADÜSÜ :", Num::CornerRadius},
                {14, "SAÇ KALINLIĞI         :", Num::SheetThickness},
                {15, "ÇEKME DAYANIMI        :", Num::TensileStrength}},
    .plain = false,
    .result_title = {{{7, "╔═══════════════════╗"},
                      {8, "║ YUVARLAMA KUVVETİ ║"},
                      {9, "╚═══════════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔═════════════════════╗"},
                   {11, "║ YUVARLAMA KUVVETİ : ║", curling_force},
                   {12, "╚═════════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x5E030000,
};

const shell::Calculation entering_length{
    .name = "length entering the curl",
    .input_column = 26,
    .input_title = {{{7, "╔═══════════════════════╗"},
                     {8, "║ YUVARLAMAYA GİREN BOY ║"},
                     {9, "╚═══════════════════════╝"}}},
    .prompts = {{12, "TARAFSIZ EKSEN RADÜSÜ :", Num::CornerRadius},
                {13, "YUVARLAMA AÇISI       :", Num::ShortSide}},
    .plain = false,
    .result_title = {{{7, "╔═══════════════════════╗"},
                      {8, "║ YUVARLAMAYA GİREN BOY ║"},
                      {9, "╚═══════════════════════╝"}}},
    .notice = shell::Notice::Continue,
    .result_box = {{10, "╔═════════════════════════╗"},
                   {11, "║ YUVARLAMAYA GİREN BOY : ║", entering},
                   {12, "╚═════════════════════════╝"}},
    .wait_seconds = 10,
    .back = &menu,
    .location = 0x5E040000,
};

}  // namespace kalip::dies::curling
