function [v N D] = RateLaw(K, C)
% Steady-state velocity of the formation of species P (the net rate of step 3 (EAB <=> EQ + P); a
%   step's net rate is its forward line's rate, less its reverse line's where it has one), per unit
%   of total enzyme: v = N/D.
% Rapid equilibrium: the fast link 1:2 stays at equilibrium, so that within each segment of forms
%   it joins (1, 2) a form's share is its equilibrium weight; the slow lines set the segments'
%   steady state. The weights: 1: k2, 2: k1*A.
% K(i) is the rate constant of line i of the mechanism file; a name on several lines takes the
%   value of its first line.
%   K(1) = k1    line 1: 1 2 k1*A (step 1 forward)
%   K(2) = k2    line 2: 2 1 k2 (step 1 reverse)
%   K(3) = k3    line 3: 2 3 k3*B (step 2 forward)
%   K(4) = k4    line 4: 3 2 k4 (step 2 reverse)
%   K(5) = k5    line 5: 3 4 k5 (step 3 forward)
%   K(6) = k6    line 6: 4 3 k6*P (step 3 reverse)
%   K(7) = k7    line 7: 4 1 k7 (step 4 forward)
%   K(8) = k8    line 8: 1 4 k8*Q (step 4 reverse)
% The states are the forms the file names:
%   state 1 = E
%   state 2 = EA
%   state 3 = EAB
%   state 4 = EQ
% C(j) is the concentration of a species, in order of first appearance.
%   C(1) = A
%   C(2) = B
%   C(3) = P
%   C(4) = Q
% N and D are sums over concentration monomials, by degree and then by name (digits as numbers);
%   each coefficient is a polynomial in the rate constants, factored where it has at most 48 terms
%   and written expanded above.
% Haldane relation: at equilibrium P*Q/(A*B) = k1*k3*k5*k7/(k2*k4*k6*k8)
k1 = K(1);
k2 = K(2);
k3 = K(3);
k4 = K(4);
k5 = K(5);
k6 = K(6);
k7 = K(7);
k8 = K(8);
A = C(1);
B = C(2);
P = C(3);
Q = C(4);
N_A_B = k1*k3*k5*k7;
N_P_Q = -k2*k4*k6*k8;
D_1 = k2*k7*(k4 + k5);
D_A = k1*k7*(k4 + k5);
D_P = k2*k4*k6;
D_Q = k2*k8*(k4 + k5);
D_A_B = k1*k3*(k5 + k7);
D_A_P = k1*k4*k6;
D_P_Q = k2*k6*k8;
D_A_B_P = k1*k3*k6;
N = N_A_B*A*B + N_P_Q*P*Q;
D = D_1 + D_A*A + D_P*P + D_Q*Q + D_A_B*A*B + D_A_P*A*P + D_P_Q*P*Q + D_A_B_P*A*B*P;
v = N/D;
end
