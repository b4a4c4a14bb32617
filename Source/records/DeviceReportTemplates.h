// The device report's templates. Fields are written $(name); $(opt_...) stands
// for a whole optional row or line. The HTML is kept as reports have always
// been written, its odd tags and two misspelt labels included.
// $(version), $(company) and $(site) are the footer's.
#pragma once

namespace DeviceReportTemplates {

// Opens the HTML document with a style that gives every table cell light grey borders and padding.
// The timestamps table takes time_collected, which is blank when no collection time was given, and
// time_created.
const char *const HtmlHeader =
    "<html><head><style>"
    "body, table{font-family: Arial;font-size: 10pt;}"
    "table, td, tr{padding: 2px 5px;border: 1px solid lightgray;border-collapse: collapse;}"
    "</style>"
    "</head><h2>Lumaris Device Report</h2><p><b>Timestamps</b><table><tr><td>"
    "Data Collected:</td><td>$(time_collected)</td></tr><td>Report Created:</td><td>"
    "$(time_created)</td></tr></table></p>";
// dr_volumes is the comma-joined list of the drive's non-empty volume names.
const char *const HtmlDriveDetails =
    "<p><b>Drive Details</b><table><tr><td>Manufacturer</td><td>$(dr_manuf)</td></tr><tr>"
    "<td>Model Number</td><td>$(dr_model)</td></tr><tr><td>Serial Number</td><td>"
    "$(dr_serial)</td></tr><tr><td>Firmware Revision</td><td>$(dr_firmware)</td></tr><tr>"
    "<td>Mouted Volume(s)</td><td>$(dr_volumes)</td></tr></table></p>";
// A four-column table of label, sectors, bytes and share of the maximum, where dr_max_p is always
// "---". The HPA/DCO rows and then the unused row are spliced in before the table closes.
const char *const HtmlCapacity =
    "<p><b>Capacity Information</b> <i>$(dr_sector_size)</i><table><tr><td></td><td>"
    "Sectors</td><td>Bytes</td><td>% of Max Capacity</td></tr><tr><td>Max Capacity</td><td>"
    "$(dr_max_s)</td><td>$(dr_max_b)</td><td>$(dr_max_p)</td></tr><tr><td>"
    "Visible Capacity</td><td>$(dr_vis_s)</td><td>$(dr_vis_b)</td><td>$(dr_vis_p)</td></tr>"
    "$(opt_dr_hpa_dco)$(opt_dr_unused)</table></p>";
// Used when both the HPA and DCO sizes are known on a non-UWB device.
const char *const HtmlHpaDcoKnown =
    "<tr><td>HPA Size</td><td>$(dr_hpa_s)</td><td>$(dr_hpa_b)</td><td>$(dr_hpa_p)</td></tr>"
    "<tr><td>DCO Size</td><td>$(dr_dco_s)</td><td>$(dr_dco_b)</td><td>$(dr_dco_p)</td></tr>";
// colspan="3" lets the message span the sectors, bytes and share columns.
const char *const HtmlHpaDcoUnknown =
    "<tr><td>HPA</td><td colspan=\"3\">Refer to LED on device</td></tr><tr><td>DCO</td>"
    "<td colspan=\"3\">Refer to LED on device</td></tr>";
// Appears only when the unused count is known and above zero.
const char *const HtmlUnused =
    "<tr><td>Unused Capacity</td><td>$(dr_unused_s)</td><td>$(dr_unused_b)</td><td>"
    "$(dr_unused_p)</td></tr>";
// Left out entirely for UWB devices.
const char *const HtmlDriveStatus =
    "<p><b>Drive Status</b><table><tr><td>Temperature</td><td>$(dr_temp)</td></tr><tr><td>"
    "Health</td><td>$(dr_health)</td></tr><tr><td>Starts/Stops</td><td>"
    "$(dr_starts_stops)</td></tr><tr><td>Power Cycles</td><td>$(dr_power_cycles)</td></tr>"
    "<tr><td>Bad Sectors</td><td>$(dr_bad_sectors)</td></tr></table></p>";
// The hash row falls after the firmware version, for UWB devices only. The HPA/DCO behaviour row
// comes last, for all other devices.
const char *const HtmlDeviceDetails =
    "<p><b>Device Details</b><table><tr><td>Product Name</td><td>$(d_name)</td></tr><tr>"
    "<td>Manufacturer</td><td>$(d_manuf)</td></tr><tr><td>Unique ID/Serial No.</td><td>"
    "$(d_uid)</td></tr><tr><td>Fimrware Version</td><td>$(d_firmware)</td></tr>"
    "$(opt_d_usb_wb_hash)<tr><td>Read/Write Status</td><td>$(d_rw_status)</td></tr>"
    "$(opt_d_hpa_dco_mode)</table></p>";
// d_hash is either "Not calculated." or the hash, with " (Verified)" when recognised.
const char *const HtmlHashRow = "<tr><td>Firmware Hash</td><td>$(d_hash)</td></tr>";
const char *const HtmlHpaDcoModeRow = "<tr><td>HPA/DCO Behavior</td><td>$(d_hpa_dco)</td></tr>";
// The product id is decimal and the vendor id hexadecimal.
const char *const HtmlUsbIds =
    "<p><b>USB IDs</b><table><tr><td>Product ID</td><td>$(d_usb_pid)</td></tr><tr><td>"
    "Vendor ID</td><td>$(d_usb_vid)</td></tr></table></p>";
// Built only for devices that are not UWB.
const char *const HtmlFireWireIds =
    "<p><b>FireWire IDs</b><table><td>Vendor ID</td><td>$(d_fw_vid)</td></tr><tr><td>"
    "Chip ID</td><td>$(d_fw_cid)</td></tr></table></p>";
// site fills both the link target and the link text, HTML-escaped like every field.
const char *const HtmlFooter =
    "<p>Lumaris - $(version)<br>$(company)<br><a href=\"$(site)\">$(site)</a></p></html>";

// The plain-text report opens with a banner framed by asterisk rules.
const char *const TextHeader =
    "*********************************************************************\n"
    "*\n"
    "*  Lumaris Device Report\n"
    "*\n"
    "*********************************************************************\n"
    "\n"
    "Timestamps\n"
    "   Data Collected: $(time_collected)\n"
    "   Report Created: $(time_created)\n";
// The labels are padded so every "=" lines up, so a renamed label needs its padding adjusted to
// match.
const char *const TextDriveDetails = "Drive Details\n"
                                     "   Manufacturer      = $(dr_manuf)\n"
                                     "   Model Number      = $(dr_model)\n"
                                     "   Serial Number     = $(dr_serial)\n"
                                     "   Firmware Revision = $(dr_firmware)\n"
                                     "   Mounted Volume(s) = $(dr_volumes)\n";
// Max and visible capacity are whole lines built by Capacity::line, with no percent shares.
const char *const TextCapacity = "Capacity Information $(dr_sector_size)\n"
                                 "   Max Capacity      = $(dr_max)\n"
                                 "   Visible Capacity  = $(dr_vis)\n"
                                 "$(opt_dr_hpa_dco)$(opt_dr_unused)";
// Each size is one line such as "1 sector (512 bytes)", or "Unavailable".
const char *const TextHpaDcoKnown = "   HPA Size          = $(dr_hpa)\n"
                                    "   DCO Size          = $(dr_dco)\n";
// The fallback when either the HPA size or the DCO size is unknown.
const char *const TextHpaDcoUnknown = "   HPA               = Refer to LED on device\n"
                                      "   DCO               = Refer to LED on device\n";
// Unlike the lines above, it takes the separate sector and byte fields, and its "bytes" is always
// plural.
const char *const TextUnused = "   Unused Capacity   = $(dr_unused_s) ( $(dr_unused_b) bytes)\n";
// driveStatus returns nothing for UWB devices, so this block is absent from their reports.
const char *const TextDriveStatus = "Drive Status\n"
                                    "   Temperature  = $(dr_temp)\n"
                                    "   Health       = $(dr_health)\n"
                                    "   Starts/Stops = $(dr_starts_stops)\n"
                                    "   Power Cycles = $(dr_power_cycles)\n"
                                    "   Bad Sectors  = $(dr_bad_sectors)\n";
// Each optional row is spliced at the start of a line, so it must end with its own newline.
const char *const TextDeviceDetails =
    "Device Details\n"
    "   Product Name         = $(d_name)\n"
    "   Manufacturer         = $(d_manuf)\n"
    "   Unique ID/Serial No. = $(d_uid)\n"
    "   Firmware Version     = $(d_firmware)\n"
    "$(opt_d_usb_wb_hash)   Read/Write Status    = $(d_rw_status)\n"
    "$(opt_d_hpa_dco_mode)";
// Its trailing newline keeps the Read/Write Status line that follows it on a line of its own.
const char *const TextHashRow = "   Firmware Hash        = $(d_hash)\n";
// Comes last in the device details and is given only to devices that are not UWB.
const char *const TextHpaDcoModeRow = "   HPA/DCO Behavior     = $(d_hpa_dco)\n";
const char *const TextUsbIds = "USB IDs\n"
                               "   Product ID = $(d_usb_pid)\n"
                               "   Vendor ID  = $(d_usb_vid)\n";
// Ends the product section for devices that are not UWB.
const char *const TextFireWireIds = "FireWire IDs\n"
                                    "   Vendor ID = $(d_fw_vid)\n"
                                    "   Chip ID   = $(d_fw_cid)\n";
// Has no final newline, so the saved text ends on the closing rule.
const char *const TextFooter =
    "*********************************************************************\n"
    "Lumaris - $(version)\n"
    ".....................................................................\n"
    "$(company)\n"
    "$(site)\n"
    "*********************************************************************";

} // namespace DeviceReportTemplates
