#pragma once
// The prompts and labels of eqriplp and bwlp that a saved session is read back by: the
// programs print them from here and laddersim's reader finds them from here, so that a
// changed label changes both at once.

#include <string_view>

namespace lowpass::texts {

// The dialogues. Where the two programs word a prompt differently, each has its own; the
// questions they ask alike are in lowpass/dialogue.h.
inline constexpr std::string_view eqriplp_pass_band_prompt = "ENTER PASSBAND FREQUENCY (FC) IN Hz ";
inline constexpr std::string_view eqriplp_ripple_prompt = "ENTER PASSBAND RIPPLE (Amax) IN DB ";
inline constexpr std::string_view eqriplp_order_prompt = "WHAT IS THE ORDER (MUST BE LESS THAN 20) ";
inline constexpr std::string_view eqriplp_stop_band_prompt = "ENTER THE STOPBAND FREQUENCY (FS) IN Hz ";
inline constexpr std::string_view eqriplp_resistance_prompt = "ENTER TERMINATION RESISTANCE IN OHMS ";
inline constexpr std::string_view bwlp_pass_band_prompt = "Amax = 3DB,   ENTER PASSBAND FREQUENCY (FC) IN HZ ";
inline constexpr std::string_view bwlp_order_prompt = "WHAT IS THE ORDER (MUST BE LESS THAN 20)";
inline constexpr std::string_view bwlp_stop_band_prompt = "ENTER THE STOPBAND FREQUENCY (FS) IN HZ ";
inline constexpr std::string_view bwlp_resistance_prompt = "ENTER THE TERMINATION RESISTANCES IN OHMS ";

// The figures above a report.
inline constexpr std::string_view bandwidth_label = "THE 3 DB BANDWIDTH OF THIS LOWPASS WILL BE: ";
inline constexpr std::string_view bandwidth_unit = " HERTZ";
inline constexpr std::string_view attenuation_label = "ATTENUATION OF THIS LOWPASS AT (FS) WILL BE: ";
inline constexpr std::string_view order_label = "  N= ";
inline constexpr std::string_view delay_label = "ZERO FREQUENCY GROUP TIME DELAY IN SECONDS = ";

// The report: its titles, and the labels of its drawing, to the "=" after which each
// program sets its value.
inline constexpr std::string_view eqriplp_title = "  TSCHEBYSCHEFF LOWPASS FILTER ";
inline constexpr std::string_view bwlp_title = "  BUTTERWORTH MAXIMALLY FLAT LOWPASS FILTER ";
inline constexpr std::string_view rail = "        *       *";
inline constexpr std::string_view resistor_label = "        ****R****      R=";
inline constexpr std::string_view capacitor_label = "        ****C****      C=";
inline constexpr std::string_view inductor_label = "        *       L      L=";
inline constexpr std::string_view ohms_unit = "(OHMS)";
inline constexpr std::string_view farads_unit = "(FARADS)";
inline constexpr std::string_view henrys_unit = "(HENRYS)";

}  // namespace lowpass::texts
