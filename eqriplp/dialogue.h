// The flow of eqriplp: banner, the requirements with their checks, the calculations, the
// report and the key wait, design after design until Q.
#pragma once

namespace eqriplp {

void run_dialogue();

}  // namespace eqriplp
