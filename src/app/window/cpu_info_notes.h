#pragma once
// The "CPU Info" panels' tooltips and accessible descriptions: what the processor and the kernel
// report beside what the panel shows, and why they differ. No caption is changed.
class TForm1;

// The cache, speed, core-count and feature panels; after the start-up figures are in.
void ShowCpuInfoNotes(TForm1& form);

// The "Core Speed" panel, with a fresh measurement of the cores' clock; after each activation.
void ShowCoreSpeedNote(TForm1& form);
