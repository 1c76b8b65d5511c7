// The result lines of cauerloss: the degree, the loss-pole frequencies and the loss.
#pragma once

namespace cauerloss {

void print_degree(float N);
void print_pole_heading();
void print_pole_frequency(float frequency);
void print_loss(float loss);

}  // namespace cauerloss
