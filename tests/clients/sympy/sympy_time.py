"""Times SymPy's null-space route to the velocity of one step of a mechanism file and prints
the seconds. Usage: /usr/bin/python3 sympy_time.py MECHANISM STEP"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sympy_rate_law as reference  # noqa: E402

start = time.perf_counter()
reference.null_space_velocity(reference.read_mechanism(sys.argv[1]), sys.argv[2])
print("%.3f" % (time.perf_counter() - start))
