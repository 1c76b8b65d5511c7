#pragma once
// The prompts and labels of cauerdsn that a saved session is read back by: the program prints
// them from here and laddersim's reader finds them from here, so that a changed label changes
// both at once.

#include <string_view>

namespace cauerdsn::texts {

// The dialogue.
inline constexpr std::string_view pass_band_edge_prompt = "PASS BAND EDGE  (KHZ)= ";
inline constexpr std::string_view stop_band_edge_prompt = "STOP BAND EDGE  (KHZ)= ";
inline constexpr std::string_view zeros_prompt = "NUMBER OF FINITE ZEROS (1-15)= ";
inline constexpr std::string_view rejection_prompt = "STOP BAND REJECTION (DB)= ";
inline constexpr std::string_view resistance_prompt = "NOMINAL OHMS RESISTANCE = ";
inline constexpr std::string_view ripple_label = "PASSBAND RIPPLE  (DB)= ";
inline constexpr std::string_view f3_label = "3 DB (KHZ) ABOUT = ";

// The ladder report: its titles, the labels of its valued lines and their units.
inline constexpr std::string_view low_pass_title = "           ** LOW-PASS FILTER **";
inline constexpr std::string_view high_pass_title = "           ** HIGH-PASS FILTER **";
inline constexpr std::string_view precision_test = "PRECISION TEST:  ";
inline constexpr std::string_view rail = "        *       *";
inline constexpr std::string_view resistor_label = "        ****R****     R= ";
inline constexpr std::string_view shunt_capacitor_label = "        ****C****     C= ";
inline constexpr std::string_view series_capacitor_label = "        *       C     C= ";
// A low-pass section: L parallel C in the conductor.
inline constexpr std::string_view tank_head = "        *      ***   (N)= ";
inline constexpr std::string_view tank_capacitor_label = "        *      * *    C= ";
inline constexpr std::string_view tank_inductor_label = "        *      C L    L= ";
inline constexpr std::string_view tank_pole_label = "        *      * *    F= ";
inline constexpr std::string_view tank_foot = "        *      ***";
// A high-pass section: L in series with C across the rails.
inline constexpr std::string_view arm_head = "        *       *    (N)= ";
inline constexpr std::string_view arm_inductor_label = "        *       *     L= ";
inline constexpr std::string_view arm_capacitor_label = "        **L***C**     C= ";
inline constexpr std::string_view arm_pole_label = "        *       *     F= ";
inline constexpr std::string_view ohms_unit = "    (OHMS)";
inline constexpr std::string_view farads_unit = "    (FARADS)";
inline constexpr std::string_view henrys_unit = "    (HENRYS)";
inline constexpr std::string_view kilohertz_unit = "    (KHZ)";

}  // namespace cauerdsn::texts
